package com.brunhollow.Vellomar.jvmtest;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/** Every host call the game made, in order: the method's name, then its argument if it has one. */
public final class HostCalls {
    private static final List<String> calls = Collections.synchronizedList(new ArrayList<>());

    private HostCalls() {}

    public static void record(String call) {
        calls.add(call);
    }

    public static List<String> all() {
        synchronized (calls) {
            return new ArrayList<>(calls);
        }
    }
}
