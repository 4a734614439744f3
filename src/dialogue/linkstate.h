#pragma once

#include <cstdint>

namespace tk {

// Flags, counters and values shared by everything that talks to the terminal.
// Counters count ticks of the main 200 ms timer.
struct LinkState
{
    bool PortOpen = false;
    bool LinkIdle = false;
    bool DeviceTypeSetupPending = false;

    bool ConfigReadActive = false;
    int ConfigReadChunk = 0;
    int ChunkDataLength = 0;

    bool ErrorLogAwaited = false;
    bool ErrorLogRestart = false;
    // The error log's first chunk came and its last is still to come.
    bool ErrorLogReceiving = false;
    bool BlackBoxActive = false;
    bool FileKindImages = false;
    bool FileKindAccel = false;
    bool FileKindTrajectory = false;
    bool FileKindRaw = false;
    bool FirmwareActive = false;

    bool BalanceAwaited = false;
    int BalanceWaitTicks = 0;

    int IdTarget = 0;

    int KeepAliveTicks = 0;
    int NoAnswerTicks = 0;
    int Telemetry131Ticks = 0;
    int Telemetry132Ticks = 0;

    // The update check's flags and countdown live with the update service.

    // What offline mode clears together.
    void clearForOffline()
    {
        DeviceTypeSetupPending = LinkIdle = ConfigReadActive = false;
        ErrorLogAwaited = ErrorLogReceiving = BlackBoxActive = false;
        FileKindImages = FileKindAccel = FileKindTrajectory = FileKindRaw = false;
        FirmwareActive = BalanceAwaited = false;
    }
};

} // namespace tk
