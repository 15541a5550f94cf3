// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Encoder.h"
#include "PageLayouts.h"
#include "PhotoReader.h"

#include <QDialog>
#include <QImage>
#include <QString>
#include <QTimer>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace telvino {

class BandComboBox;
class PhotoView;
class ResultAnnouncer;
class SwatchCache;

// How sure the reader is of a proposal, in words, from its confidence (the
// margin between the best reading and the next, 0 to 1): "emin" from 0.9,
// "büyük olasılıkla" from 0.75, "emin değil" below. The reader itself
// declines below 0.6, so the last covers 0.6 to 0.75.
QString confidenceWord(double confidence);

// "Fotoğraftan oku": a photo of a resistor, what the reader makes of it
// and where it saw the body and the bands, the proposed colours in
// drop-downs the person may change, and up to two other readings. The
// reader runs on a thread of its own, loaded on first use; the dialog stays
// responsive, shows the progress of a reading that takes a while and can
// stop it. A photo the reader cannot read leaves the drop-downs for the
// person to fill in.
class PhotoDialog final : public QDialog {
    Q_OBJECT

public:
    PhotoDialog(const QString& decimalSeparator, SwatchCache& swatches, QWidget* parent);
    ~PhotoDialog() override;

    // Starts reading a file or an image (pasted or dropped); a reading
    // already under way is stopped first.
    void readFile(const QString& path);
    void readImage(const QImage& image);

    bool isReading() const { return m_job != nullptr; }

    // How long a reading runs before the progress bar and "Durdur" appear,
    // and only once the dialog is the active window: most photos are read
    // sooner, and a screen reader would speak the bar before the dialog's
    // name and the drop-down the focus is on.
    static constexpr int ProgressDelayMilliseconds = 500;

    // What "Uygula" sets: "Direnç(4)" or "Direnç(5)" and a colour per band
    // of it; none leaves that band as it is.
    struct Choice {
        std::int32_t page = 0;
        ChosenColours colours{};
    };
    std::optional<Choice> choice() const { return m_choice; }

signals:
    // The reading has ended: a proposal, a decline or a bad file is shown.
    void readingFinished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Job {
        std::atomic<bool> cancel{false};
    };
    // What the thread needs: a file to read, or pixels already decoded.
    struct Source {
        QString path;
        QImage image;
    };

    void start(Source source);
    void stop();
    void run(std::shared_ptr<Job> job, Source source);

    // Back on the GUI thread, from the reading's thread.
    void showImage(const QImage& image);
    void showProgress(int percent);
    void revealProgress();
    void showProposal(const photo::Proposal& proposal);
    void showDecline(const photo::Decline& decline);
    void showFailure(const QString& text);
    void finish();

    void accept() override;
    void reject() override;

    // The drop-downs of the kind chosen.
    const std::vector<BandComboBox*>& bands() const;
    std::int32_t chosenPage() const;
    void setKind(std::int32_t page);
    void setCandidate(const photo::Candidate& candidate);
    void updateApply();

    PhotoView* m_view = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_stop = nullptr;
    QTimer m_progressDelay;
    QLabel* m_message = nullptr;
    QLabel* m_confidence = nullptr;
    QComboBox* m_kind = nullptr;
    std::array<QWidget*, 2> m_bandSheets{};            // the one of the kind chosen is shown
    std::array<std::vector<BandComboBox*>, 2> m_bands; // Direnç(4), Direnç(5)
    QLabel* m_alternativesLabel = nullptr;
    std::array<QPushButton*, 2> m_alternatives{};
    std::vector<photo::Candidate> m_alternativeReadings;
    QPushButton* m_apply = nullptr;
    ResultAnnouncer* m_announcer = nullptr;
    // The proposal's announcement, said again once the focus lands on the
    // first band in its place of the band's colour: the window may take
    // the focus after the announcement went out, and the colour would
    // replace it before the screen reader reads it.
    BandComboBox* m_proposalFocus = nullptr;
    QString m_proposalText;
    // Why there is no proposal, when it came before the dialog was active:
    // said once it is, after its name.
    QString m_unsaidFailure;

    std::shared_ptr<Job> m_job;
    std::thread m_thread;
    std::optional<Choice> m_choice;
};

} // namespace telvino
