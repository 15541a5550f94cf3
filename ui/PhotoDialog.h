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

// "Fotoğraftan oku": a photo of a resistor, what the reader makes of it
// and where it saw the body and the bands, the proposed colours in
// drop-downs the person may change, a band the reader is in doubt of
// marked, and up to two other readings. A photo of several parts has them
// all outlined and numbered, for the person to pick the one they mean. The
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
    // of it; none leaves that band as it is. A three-band part is no page
    // of the window: its choice is the kind's index in BandKinds, for
    // "Diğer işaretler" to show.
    struct Choice {
        std::int32_t page = 0;
        ChosenColours colours{};
    };
    std::optional<Choice> choice() const { return m_choice; }

    // What a reading ends with, shown as the reading's thread hands it over.
    void showProposal(const photo::Proposal& proposal);
    void showDecline(const photo::Decline& decline);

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
    void showFailure(const QString& text);
    void finish();

    void accept() override;
    void reject() override;

    // The drop-downs of the kind chosen.
    const std::vector<BandComboBox*>& bands() const;
    void setKind(std::int32_t page);
    void setCandidate(const photo::Candidate& candidate);
    void updateApply();
    // One of the parts read, its bands, confidence and other readings.
    void showPart(std::size_t part);
    void pickPart(int part);
    // What the proposal of a part says: its kind and colours, how sure the
    // reader is, and the bands in doubt.
    QString partText(std::size_t part) const;
    // The marks of the bands in doubt, for the colours the drop-downs show.
    void updateDoubts();

    PhotoView* m_view = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_stop = nullptr;
    QTimer m_progressDelay;
    QLabel* m_message = nullptr;
    QLabel* m_confidence = nullptr;
    static constexpr std::size_t KindCount = 3;
    QWidget* m_partRow = nullptr; // shown for a photo of several parts
    BandComboBox* m_part = nullptr;
    QComboBox* m_kind = nullptr;
    std::array<QWidget*, KindCount> m_bandSheets{}; // the one of the kind chosen is shown
    // Direnç(4), Direnç(5), Direnç (3 bant)
    std::array<std::vector<BandComboBox*>, KindCount> m_bands;
    std::array<std::vector<QLabel*>, KindCount> m_doubtMarks; // beside each band
    // The doubts of the part shown, on the drop-downs of its kind.
    std::vector<photo::BandConfidence> m_doubts;
    bool m_settingCandidate = false;
    photo::Candidate m_doubtReading;
    std::vector<photo::PartReading> m_parts; // the proposed part first
    std::size_t m_shownPart = 0;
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
