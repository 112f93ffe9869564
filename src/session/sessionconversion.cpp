#include <memory>

#include "files/deviceconversion.h"
#include "files/devicefile.h"
#include "session/session.h"
#include "text/conversiontexts.h"

namespace lumetra {

SessionOutcome Session::ConvertDeviceFile(const std::string& path) {
    // About 300 KB of working storage, for this one file.
    const auto work = std::make_unique<DeviceWorkspace>();
    const DeviceConversionSettings settings{traces_->supplier, text_.language};
    if (const DeviceResult converted = lumetra::ConvertDeviceFile(path, *work, settings); !converted) {
        SessionOutcome refusal = Refusal(MessageOf(&texts::kDeviceConversionFailed));
        refusal.detail = path + ": " + converted.reason;
        return refusal;
    }
    const std::string output = DeviceOutputPath(path);
    SessionOutcome loaded = Load(output, GroupScope::kFileAlone);
    if (loaded.tracesReplaced) loaded.written.push_back(output);
    return loaded;
}

}  // namespace lumetra
