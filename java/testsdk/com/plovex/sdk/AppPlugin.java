package com.plovex.sdk;

import java.util.ArrayList;
import java.util.List;
import org.kelvorin.engine.MessageBridge;

/**
 * Test double of the maker's SDK class. It records every call exactly as it
 * arrived and answers like a device SDK would: rewarded videos are ready, and a
 * shown one reports its result later from an SDK thread of its own.
 *
 * Test-only functions: "echo" answers arg1, "codePoints" answers arg1's code
 * points in decimal, "fromCodePoints" builds a string from such a list, "null"
 * answers null, "echoMessage" sends arg1 back as a message, "throw" fails.
 */
public final class AppPlugin {
    private static final List<String[]> calls = new ArrayList<>();
    private static final List<Thread> reporters = new ArrayList<>();

    private AppPlugin() {}

    public static void AppCallIOS(String func, String arg1, String arg2) {
        record("AppCallIOS", func, arg1, arg2);
        if ("adsIncentivizedAd".equals(func)) {
            reportLater("adsIncentivizedAd|1");
        } else if ("echoMessage".equals(func)) {
            reportLater(arg1);
        } else if ("throw".equals(func)) {
            throw new RuntimeException("SDK refused " + arg1);
        }
    }

    public static String AppCallIOSBackString(String func, String arg1, String arg2) {
        record("AppCallIOSBackString", func, arg1, arg2);
        switch (String.valueOf(func)) {
            case "adsIncentivizedAdReady":
                return "1";
            case "adsVideoAdReady":
                return "0";
            case "echo":
                return arg1;
            case "codePoints":
                return codePointsOf(arg1);
            case "fromCodePoints":
                return fromCodePoints(arg1);
            case "null":
                return null;
            case "throw":
                throw new RuntimeException("SDK refused " + arg1);
            default:
                return "";
        }
    }

    /** How many calls were recorded, in decimal. */
    public static synchronized String callCount() {
        return Integer.toString(calls.size());
    }

    /** Part of a recorded call: 0 the method, 1 the function name, 2 and 3 the arguments. */
    public static synchronized String callPart(String index, String part) {
        return calls.get(Integer.parseInt(index))[Integer.parseInt(part)];
    }

    /** Waits until every result reported from an SDK thread has been sent. */
    public static void awaitReports() throws InterruptedException {
        List<Thread> started;
        synchronized (AppPlugin.class) {
            started = new ArrayList<>(reporters);
            reporters.clear();
        }
        for (Thread t : started) {
            t.join();
        }
    }

    private static synchronized void record(String method, String func, String arg1, String arg2) {
        calls.add(new String[] {method, func, arg1, arg2});
    }

    // A device SDK answers from its own thread once the video is closed.
    private static void reportLater(String message) {
        Thread t = new Thread(() -> MessageBridge.sendMessage("SdkHelper", "SDKCallApp", message), "sdk-report");
        synchronized (AppPlugin.class) {
            reporters.add(t);
        }
        t.start();
    }

    private static String codePointsOf(String s) {
        StringBuilder out = new StringBuilder();
        s.codePoints().forEach(cp -> out.append(out.length() == 0 ? "" : " ").append(cp));
        return out.toString();
    }

    private static String fromCodePoints(String list) {
        StringBuilder out = new StringBuilder();
        for (String cp : list.trim().split(" +")) {
            if (!cp.isEmpty()) {
                out.appendCodePoint(Integer.parseInt(cp));
            }
        }
        return out.toString();
    }
}
