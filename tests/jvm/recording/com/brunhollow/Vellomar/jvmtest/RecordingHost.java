package com.brunhollow.Vellomar.jvmtest;

import com.brunhollow.Vellomar.Vellomar;

/** The activity's stand-in: records every call; no interstitial ever opens or closes. */
public final class RecordingHost implements Vellomar.Host {
    public static void install() {
        Vellomar.setHost(new RecordingHost());
    }

    @Override
    public void showExitDialogue() {
        HostCalls.record("showExitDialogue");
    }

    @Override
    public void openURL(String url) {
        HostCalls.record("openURL " + url);
    }

    @Override
    public void showAddBanner() {
        HostCalls.record("showAddBanner");
    }

    @Override
    public void hideAddBanner() {
        HostCalls.record("hideAddBanner");
    }

    @Override
    public void requestNewInterstitial() {
        HostCalls.record("requestNewInterstitial");
    }

    @Override
    public boolean isInterstialOpen() {
        HostCalls.record("isInterstialOpen");
        return false;
    }

    @Override
    public void showAdmobInterstitial() {
        HostCalls.record("showAdmobInterstitial");
    }

    @Override
    public boolean isInterstialClosed() {
        HostCalls.record("isInterstialClosed");
        return false;
    }
}
