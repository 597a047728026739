package com.brunhollow.Vellomar.jvmtest;

import com.brunhollow.Vellomar.lib.VellomarRenderer;
import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import javax.imageio.ImageIO;

/**
 * Plays the start of the game the way a phone host would, inside this VM: load the library, create
 * the surface twice, draw frames, tap the store button, press Back, pause and resume. What the
 * game did is read from its trace and from the host calls that reached Java.
 *
 * <p>Arguments: host (full: the real host class with a recording host installed; partial: a host
 * class with only the exit dialogue; missing: no host class at all), surface width and height,
 * work folder, the store's host name.
 */
public final class JvmHostTest {
    private static final String TAP_SOUND = "CowSoundParticels/color_category_chancge-01.mp3";
    private static final Pattern NAME = Pattern.compile("\"(name|text|file)\":\"((?:[^\"\\\\]|\\\\.)*)\"");

    private final List<String> failures = new ArrayList<>();
    private final Path trace;

    private JvmHostTest(Path trace) {
        this.trace = trace;
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 5) {
            System.err.println("usage: JvmHostTest full|partial|missing WIDTH HEIGHT WORKDIR STOREHOST");
            System.exit(2);
        }
        String host = args[0];
        int w = Integer.parseInt(args[1]);
        int h = Integer.parseInt(args[2]);
        Path work = Path.of(args[3]);
        String storeHost = args[4];
        Files.createDirectories(work);
        Path trace = work.resolve("trace.jsonl");
        System.setProperty("vellomar.trace", trace.toString());
        System.setProperty("vellomar.writable", work.toString());
        if (host.equals("full")) {
            Class.forName("com.brunhollow.Vellomar.jvmtest.RecordingHost").getMethod("install").invoke(null);
        }

        JvmHostTest t = new JvmHostTest(trace);
        t.run(host, w, h, work, storeHost);
        if (t.failures.isEmpty()) {
            System.out.println("jvm host test (" + host + ", " + w + "x" + h + "): passed");
            System.exit(0);
        }
        for (String f : t.failures) System.err.println("FAILED: " + f);
        System.exit(1);
    }

    private void run(String host, int w, int h, Path work, String storeHost) throws IOException {
        VellomarRenderer game = new VellomarRenderer();

        game.nativeInit(w, h);
        expect(events("scene"), List.of("MainScene"), "the first surface starts the title");
        expect(events("notification"), List.of(), "the first surface posts no notification");
        render(game, 60);
        Path before = work.resolve("before.png");
        check(game.nativeSaveFrame(before.toString()), "the offscreen frame can be saved");

        game.nativeInit(w, h);
        expect(events("scene"), List.of("MainScene"), "a re-created surface starts no second title");
        expect(events("notification"), List.of("event_come_to_foreground"),
                "a re-created surface posts event_come_to_foreground once");
        render(game, 60);
        Path after = work.resolve("after.png");
        check(game.nativeSaveFrame(after.toString()), "the offscreen frame can be saved after re-creation");
        comparePictures(before, after);
        // Short of memory: pictures on screen stay, so the next frame still looks the same.
        game.nativeOnLowMemory();
        render(game, 2);
        Path lowMemory = work.resolve("low-memory.png");
        check(game.nativeSaveFrame(lowMemory.toString()), "the offscreen frame can be saved after low memory");
        comparePictures(before, lowMemory);
        expect(logs("Assert failed: only one application object may exist"), List.of(),
                "one application object");

        // The store button's centre on the canvas, in view pixels of this surface (y down).
        float x = 879.2407f * w / 960f;
        float y = h - 192.14682f * h / 640f;
        game.nativeTouchesBegin(new int[] {0}, new float[] {x}, new float[] {y});
        render(game, 1);
        game.nativeTouchesEnd(new int[] {0}, new float[] {x}, new float[] {y});
        render(game, 1);
        expect(count(events("effect"), TAP_SOUND), 1, "the store button's tap sound plays once");

        game.nativeKeyBack();
        render(game, 1);
        expect(logs("You pressed back button").size(), 1, "Back is logged once");

        game.nativeOnPause();
        render(game, 5);
        game.nativeOnResume();
        render(game, 1);
        List<String> music = new ArrayList<>();
        for (String line : lines())
            if (line.contains("\"ev\":\"musicPause\"") || line.contains("\"ev\":\"musicResume\"")) music.add(line);
        check(music.size() == 2 && music.get(0).contains("musicPause") && music.get(1).contains("musicResume"),
                "pause then resume reach the background music, got " + music);

        String details = "openURL https://" + storeHost + "/store/apps/details?id=com.tarnwick.vellomar";
        List<String> calls = HostCalls.all();
        switch (host) {
            case "full":
                expect(count(calls, details), 1, "the host opens the store's details page once; calls " + calls);
                expect(count(calls, "showExitDialogue"), 1, "the host shows its exit dialogue once; calls " + calls);
                expect(count(calls, "showAddBanner"), 1, "the title shows the banner; calls " + calls);
                break;
            case "partial":
                expect(calls, List.of("showExitDialogue"), "only the method that exists is called");
                check(lines().stream().anyMatch(l -> l.startsWith("{\"ev\":\"host\",\"call\":\"openURL\",\"found\":false")),
                        "the trace shows openURL(String) was not found");
                break;
            case "missing":
                expect(calls, List.of(), "no host class, no calls");
                break;
            default:
                failures.add("unknown host " + host);
        }

        // A host may hand over arrays of any length: each report takes what a screen can follow
        // (100,000 took minutes when every id was looked for among every finger followed).
        int n = 100_000;
        int[] ids = new int[n];
        float[] xs = new float[n];
        float[] ys = new float[n];
        for (int i = 0; i < n; ++i) {
            ids[i] = i + 1;
            xs[i] = w / 2f;
            ys[i] = h / 2f;
        }
        game.nativeTouchesBegin(ids, xs, ys);
        render(game, 1);
        game.nativeTouchesMove(ids, xs, ys);
        game.nativeTouchesCancel(ids, xs, ys);
        render(game, 1);
        expect(logs("touches: 100000 in one report, the first 16 taken").size(), 3,
                "each long report is cut to a screen's fingers and logged once");
    }

    private static void render(VellomarRenderer game, int frames) {
        for (int i = 0; i < frames; ++i) game.nativeRender();
    }

    // The title keeps moving, so the two frames differ a little; textures that did not come back
    // after the context was lost would draw black or not at all.
    private void comparePictures(Path before, Path after) throws IOException {
        BufferedImage a = ImageIO.read(before.toFile());
        BufferedImage b = ImageIO.read(after.toFile());
        if (a == null || b == null) {
            failures.add("the saved frames cannot be read");
            return;
        }
        double[] ma = mean(a), mb = mean(b);
        for (int c = 0; c < 3; ++c) {
            check(Math.abs(ma[c] - mb[c]) < 12,
                    String.format("the frame after re-creation looks like the one before (channel %d: %.1f vs %.1f)",
                            c, ma[c], mb[c]));
        }
    }

    private static double[] mean(BufferedImage img) {
        double[] sum = new double[3];
        for (int y = 0; y < img.getHeight(); ++y) {
            for (int x = 0; x < img.getWidth(); ++x) {
                int p = img.getRGB(x, y);
                sum[0] += (p >> 16) & 0xff;
                sum[1] += (p >> 8) & 0xff;
                sum[2] += p & 0xff;
            }
        }
        double n = (double) img.getWidth() * img.getHeight();
        return new double[] {sum[0] / n, sum[1] / n, sum[2] / n};
    }

    private List<String> lines() throws IOException {
        return Files.readAllLines(trace, StandardCharsets.UTF_8);
    }

    /** The name, text or file of every trace event of kind `ev`, in order. */
    private List<String> events(String ev) throws IOException {
        List<String> out = new ArrayList<>();
        String head = "{\"ev\":\"" + ev + "\",";
        for (String line : lines()) {
            if (!line.startsWith(head)) continue;
            Matcher m = NAME.matcher(line);
            out.add(m.find() ? m.group(2).replace("\\\"", "\"").replace("\\\\", "\\") : "");
        }
        return out;
    }

    private List<String> logs(String text) throws IOException {
        List<String> out = new ArrayList<>();
        for (String l : events("log"))
            if (l.equals(text)) out.add(l);
        return out;
    }

    private static int count(List<String> list, String item) {
        int n = 0;
        for (String s : list)
            if (s.equals(item)) ++n;
        return n;
    }

    private void check(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    private void expect(Object got, Object want, String what) {
        if (!got.equals(want)) failures.add(what + ": got " + got + ", want " + want);
    }
}
