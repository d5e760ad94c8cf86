package com.qk.jni;

import java.util.ArrayList;
import java.util.List;

/** Stand-in for the native service's framework class: records every call the game makes
 *  and answers the way the real service does, some answers from another thread. */
public class JniService {
    private static final List<String> calls = new ArrayList<>();
    public static final String RECEIVER = "QKPlatform";

    public static native void nativeSendMessage(String receiver, String method, String text);

    static synchronized void record(String line) { calls.add(line); }

    /** Every call recorded since the last drain, one per line. */
    public static synchronized String drain() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    /** Sends a message from a Java thread of its own, as the ad SDKs do. */
    static void sendLater(final String method, final String text) {
        Thread t = new Thread(() -> nativeSendMessage(RECEIVER, method, text));
        t.start();
        try { t.join(); } catch (InterruptedException e) { Thread.currentThread().interrupt(); }
    }

    public static boolean IsDebug() { record("IsDebug"); return true; }
    public static boolean isIphoneX() { record("isIphoneX"); return true; }
    public static String getChannel() { record("getChannel"); return "test-channel"; }
    public static boolean checkAd(int type, String placeId) { record("checkAd|" + type + "|" + placeId); return "ready".equals(placeId); }
    public static void showAd(int type, String placeId, int px, int py) { record("showAd|" + type + "|" + placeId + "|" + px + "|" + py); }
    public static void closeAd(int type) { record("closeAd|" + type); }
    public static boolean CheckConfigAd(String json) { record("CheckConfigAd|" + json); return json.contains("ready"); }
    public static void ShowConfigAd(String json) {
        record("ShowConfigAd|" + json);
        String place = json.replaceAll(".*\"mCpPlaceId\":\"([^\"]*)\".*", "$1");
        String type = json.replaceAll(".*\"mType\":(\\d+).*", "$1");
        sendLater("AdStatusListen", "{\"mType\":" + type + ",\"mStatus\":8,\"mPlaceId\":\"" + place + "\"}");
        sendLater("OnVideoAdReward", "{\"mType\":" + type + ",\"mStatus\":1,\"mPlaceId\":\"" + place + "\"}");
    }
    public static void CloseConfigAd(String json) { record("CloseConfigAd|" + json); }
    public static void toPay(int payId, int payType) {
        record("toPay|" + payId + "|" + payType);
        sendLater("PaymentReturnData", "{\"mPayId\":" + payId + ",\"mStatus\":1,\"mProductId\":\"remove_ads\"}");
    }
    public static void onEventCount(String name, String json) { record("onEventCount|" + name + "|" + json); }
    public static void onEventUserProperty(String name, String json) { record("onEventUserProperty|" + name + "|" + json); }
    public static void onUserProperty(String name, String json) { record("onUserProperty|" + name + "|" + json); }
    public static void customMethod(String name, String param) { record("customMethod|" + name + "|" + param); }
    public static String customMethodByString(String name, String param) {
        record("customMethodByString|" + name + "|" + param);
        return "answer:" + param;
    }
    public static void OnProcessAction(String status, String p1, String p2, String p3, float score) {
        record("OnProcessAction|" + status + "|" + p1 + "|" + p2 + "|" + p3 + "|" + score);
    }
    public static void OnResourceAction(int resourceType, String currency, float amount, String itemType, String itemId) {
        record("OnResourceAction|" + resourceType + "|" + currency + "|" + amount + "|" + itemType + "|" + itemId);
    }
    public static void logException(Throwable t) {
        StringBuilder b = new StringBuilder("logException|" + t.getClass().getName() + "|" + t.getMessage());
        for (StackTraceElement e : t.getStackTrace()) {
            b.append("|").append(e.getClassName()).append("#").append(e.getMethodName()).append("#")
             .append(e.getFileName()).append("#").append(e.getLineNumber());
        }
        record(b.toString());
    }
}
