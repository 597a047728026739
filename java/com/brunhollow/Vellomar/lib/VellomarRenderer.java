package com.brunhollow.Vellomar.lib;

/**
 * The game's native side as its host drives it. A phone app's surface renderer calls these on its
 * rendering thread, the thread that owns the surface's graphics context: {@link #nativeInit} each
 * time the surface is created, {@link #nativeRender} once a frame, the touch and key methods as
 * input arrives (queued onto that thread), and the pause and resume methods with the activity.
 *
 * <p>The library is {@code libvellomar.so}, found on {@code java.library.path}, or at the path in the
 * system property {@code vellomar.library}.
 */
public class VellomarRenderer {
    static {
        String path = System.getProperty("vellomar.library");
        if (path != null && !path.isEmpty()) {
            System.load(path);
        } else {
            System.loadLibrary("vellomar");
        }
    }

    /**
     * The drawing surface exists: the first time it starts the game on a surface of the given size
     * in pixels; later (a new surface after the old one was lost) it rebuilds the graphics state.
     * Without a current graphics context (a desktop VM) the game draws into an offscreen one.
     */
    public native void nativeInit(int width, int height);

    /** Advances the game by one frame (1/60 s) and draws it. */
    public native void nativeRender();

    /** Fingers by id, at x and y in view pixels (origin top left, y down). */
    public native void nativeTouchesBegin(int[] ids, float[] xs, float[] ys);

    public native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);

    public native void nativeTouchesEnd(int[] ids, float[] xs, float[] ys);

    public native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);

    /** The device's Back key. */
    public native void nativeKeyBack();

    /** The activity paused: drawing and the background music stop. */
    public native void nativeOnPause();

    /** The activity resumed: drawing and the background music go on. */
    public native void nativeOnResume();

    /** The system is short of memory: pictures no scene shows are dropped (reloaded when needed). */
    public native void nativeOnLowMemory();

    /**
     * Writes the last frame as a PNG file when the game draws offscreen (a desktop VM); false on a
     * real surface or when the file cannot be written.
     */
    public native boolean nativeSaveFrame(String path);
}
