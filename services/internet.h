// Sharing the store page or a screenshot, the per-level leaderboard scores, web links.
// Decides what to send; the services bridge and the engine do the sending.
#pragma once

#include <string>

#include "state/singleton_with_reference_counting.h"

class Internet : public SingletonWithReferenceCounting<Internet> {
  public:
    Internet();
    ~Internet() override;

    virtual bool getInternetStatus();
    virtual void setInternetStatus(bool status);

    void shareLinkFacebook();
    void shareImageFacebook();
    void onCaptureScreen();
    void afterCaptureScreen(bool succeeded, const std::string& path);
    void shareTwitter();
    void openUrl(const std::string& url);
    void rate();
    void checkInternetAviable();
    void submitScore();
    void submitScoreAndShowLeaderbroads();

    // Full path of the last screenshot taken for sharing; empty until one succeeds.
    static inline std::string _captureFilename;

  private:
    bool internetStatus_ = false;
};

// Sends the score of one level to its leaderboard; a level with no game played sends nothing.
void submitScoreWithData(const std::string& identifier, const int& level);
