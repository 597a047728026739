package com.brunhollow.Vellomar;

import com.brunhollow.Vellomar.jvmtest.HostCalls;

/** A host class that has only the exit dialogue: every other lookup fails. */
public final class Vellomar {
    private Vellomar() {}

    public static void showExitDialogue() {
        HostCalls.record("showExitDialogue");
    }

    /** Same name as the game's, another signature: must not be taken for it. */
    public static void openURL(Object url) {
        HostCalls.record("openURL(Object) " + url);
    }
}
