// Recovery files are not kept on Windows yet: there is no folder for them, so the
// editor writes none and finds none, as on a system without a home folder.
#include "files/recovery_store.h"

std::string RecoveryFolder() { return std::string(); }
void SetRecoveryFolder(const char*) {}
std::string OwnRecoveryFile() { return std::string(); }
std::string OwnRestoreCopy() { return std::string(); }

int WriteOwnRecoveryFile(const char*, const FileIdentity&, uint64_t, const std::function<bool(FILE*)>&) {
  return 0;
}

void RemoveOwnRecoveryFile() {}
bool ReadRecoveryHeader(const std::string&, LeftRecovery*) { return false; }
std::vector<LeftRecovery> FindLeftRecoveries() { return {}; }
bool CopyRecoveredBytes(const LeftRecovery&, const std::string&) { return false; }
bool RecoveryOwnerRuns(long, unsigned long long) { return true; }
unsigned long long ProcessStartTicks(long) { return 0; }
