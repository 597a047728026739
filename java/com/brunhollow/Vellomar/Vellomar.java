package com.brunhollow.Vellomar;

/**
 * The host methods the game calls, by these names and signatures, from its rendering thread. They
 * return at once: a host moves any user-interface work to its own thread.
 *
 * <p>The phone app's activity implements {@link Host} and installs itself with {@link #setHost}
 * when it is created. Until a host is installed the methods do nothing and both interstitial
 * queries answer false, so the loading screen simply runs out its countdown.
 */
public final class Vellomar {
    /** What the activity provides. */
    public interface Host {
        /** Asks the user whether to leave the app. */
        void showExitDialogue();

        /** Opens a web address (the app store's pages) outside the game. */
        void openURL(String url);

        void showAddBanner();

        void hideAddBanner();

        /** Starts loading a new full-screen interstitial advertisement. */
        void requestNewInterstitial();

        /** True while an interstitial is on screen. */
        boolean isInterstialOpen();

        /** Shows the interstitial if one is ready; called every half second, so harmless otherwise. */
        void showAdmobInterstitial();

        /** True once the interstitial shown since the last request has been closed. */
        boolean isInterstialClosed();
    }

    private static volatile Host host;

    private Vellomar() {}

    public static void setHost(Host h) {
        host = h;
    }

    public static void showExitDialogue() {
        Host h = host;
        if (h != null) h.showExitDialogue();
    }

    public static void openURL(String url) {
        Host h = host;
        if (h != null) h.openURL(url);
    }

    public static void showAddBanner() {
        Host h = host;
        if (h != null) h.showAddBanner();
    }

    public static void hideAddBanner() {
        Host h = host;
        if (h != null) h.hideAddBanner();
    }

    public static void requestNewInterstitial() {
        Host h = host;
        if (h != null) h.requestNewInterstitial();
    }

    public static boolean isInterstialOpen() {
        Host h = host;
        return h != null && h.isInterstialOpen();
    }

    public static void showAdmobInterstitial() {
        Host h = host;
        if (h != null) h.showAdmobInterstitial();
    }

    public static boolean isInterstialClosed() {
        Host h = host;
        return h != null && h.isInterstialClosed();
    }
}
