#pragma once
// Static methods of the host activity "com.brunhollow.Vellomar.Vellomar". Each call looks the method
// up first; a method that cannot be found is skipped silently (a query then answers nothing).
#include <optional>

namespace host {

void showExitDialogue();
void openURL(const char* url);
void showAddBanner();
void hideAddBanner();
void requestNewInterstitial();
std::optional<bool> isInterstialOpen();
void showAdmobInterstitial();
std::optional<bool> isInterstialClosed();

}  // namespace host
