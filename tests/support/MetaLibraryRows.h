#ifndef TESTS_SUPPORT_METALIBRARYROWS_H
#define TESTS_SUPPORT_METALIBRARYROWS_H

#include "service/CVNSession.h"

#include <string>

namespace cvntest {

// Writes definitions into a metadata library (made by createMetaDataDBTables)
// with plain SQL, so tests can set up model versions, including ones the
// metadata manager's rules would refuse. Texts are given in GBK and stored
// as UTF-8, as the row writers store them. Each call commits at once (with
// whatever is pending in the session, its echo kept from the test's output)
// and returns the new row's ID (0 when the insert failed).
class MetaLibraryRows {
public:
    explicit MetaLibraryRows(CorvaneSpace::CVNSession* session) : session_(session) {}

    int addModel(const std::string& name, int version, int isVersionLocked = 0);

    // A locked model version, as instance databases are made of.
    int addLockedModel(const std::string& name, int version) { return addModel(name, version, 1); }

    // A table definition owned by the model version and linked to it; its
    // Version and addVersion are addVersion.
    int addTable(int modelId, const std::string& name, const std::string& innerName, int addVersion);

    // A table definition of version 1 owned by the model version but not
    // linked to it; its inner name is its name.
    int addOwnedTable(int modelId, const std::string& name);

    // Links a table definition to a (further) model version.
    int linkTable(int modelId, int tableId);

    int addColumn(int tableId, const std::string& name, const std::string& innerName, int dataType, int addVersion,
                  int delVersion = 0);

private:
    int insertTable(int modelId, const std::string& name, const std::string& innerName, int addVersion);
    int insert(const std::string& statement, const std::string& table);

    CorvaneSpace::CVNSession* session_;
};

}  // namespace cvntest

#endif
