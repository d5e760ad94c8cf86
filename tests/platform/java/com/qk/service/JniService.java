package com.qk.service;

/** Stand-in for the native service's project class (SDK start, vibration, login, sharing,
 *  rating, version and the project queries). */
public class JniService {
    private static int versionAsks = 0;

    static void record(String line) {
        try {
            java.lang.reflect.Method m = Class.forName("com.qk.jni.JniService").getDeclaredMethod("record", String.class);
            m.setAccessible(true);
            m.invoke(null, line);
        } catch (ReflectiveOperationException e) {
            throw new IllegalStateException(e);
        }
    }

    public static void initSdk(int type) { record("initSdk|" + type); }
    public static void hideLogo() { record("hideLogo"); }
    public static void vibrate(int time) { record("vibrate|" + time); }
    public static void onLogin(int type) {
        record("onLogin|" + type);
        com.qk.jni.JniService.nativeSendMessage("QKPlatform", "LoginData", "{\"openid\":\"gp-42\",\"name\":\"Ann\"}");
    }
    public static boolean isVisitor() { record("isVisitor"); return true; }
    public static void toShare(String title, String content, String url) { record("toShare|" + title + "|" + content + "|" + url); }
    public static void rate(int star) {
        record("rate|" + star);
        if (star < 0) throw new IllegalArgumentException("no such rating");
    }
    public static void downloadApp(String url) { record("downloadApp|" + url); }
    /** Not known on the first ask, 7 afterwards. */
    public static int getVersionCode() { record("getVersionCode"); return versionAsks++ == 0 ? 0 : 7; }
    public static void OnLoginOut() { record("OnLoginOut"); }
    public static void subscribeState(String skv) { record("subscribeState|" + skv); }
    public static String testUrl(String param) { record("testUrl|" + param); return "https://test.invalid/content/"; }
    public static String getAndroidVersion(String param) { record("getAndroidVersion|" + param); return "34"; }
    public static String getVersionName(String param) { record("getVersionName|" + param); return "2.3.4"; }
}
