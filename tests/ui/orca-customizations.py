# SPDX-License-Identifier: GPL-3.0-or-later
# Orca reads this from its preferences directory as it starts, before it
# says a word. The test reads Orca's debug log while Orca runs, so the log
# goes out a line at a time rather than in blocks of kilobytes. The log
# holds every utterance whether or not a speech server speaks it; without
# one, Orca neither starts speech-dispatcher nor needs a sound card. Nor
# does it look for a braille display every few seconds.
from orca import debug, settings

if debug.debugFile:
    debug.debugFile.reconfigure(line_buffering=True)
settings.speechServerFactory = None
settings.enableBraille = False
