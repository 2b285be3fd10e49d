package org.kelvorin.engine;

/**
 * The app's side of the message channel: hands a text message from Java to the
 * engine's queue. Any Java thread may call it; the engine delivers the message
 * later, on the frame loop, to the named scene object's method. The native
 * method is registered by the engine's Java bridge when it starts.
 */
public final class MessageBridge {
    private MessageBridge() {}

    public static native void sendMessage(String objectName, String methodName, String message);
}
