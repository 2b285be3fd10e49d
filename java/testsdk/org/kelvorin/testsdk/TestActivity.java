package org.kelvorin.testsdk;

/**
 * Stands in for the app's activity in the desktop JNI tests: like an Android
 * Context it answers getClassLoader() with the loader that holds the app's
 * own classes (here the one that loaded it), or with none when told to.
 */
public final class TestActivity {
    private final boolean withLoader;

    public TestActivity() {
        this(true);
    }

    public TestActivity(boolean withLoader) {
        this.withLoader = withLoader;
    }

    public ClassLoader getClassLoader() {
        return withLoader ? TestActivity.class.getClassLoader() : null;
    }
}
