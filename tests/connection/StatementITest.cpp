#include "connection/DatabaseFixture.h"

#include <cstring>
#include <vector>

using namespace CorvaneSpace;

// The blob calls of a statement.
class StatementITest : public cvntest::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        exec("create table Data(ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, vals blob, note text);"
             "insert into Data(note) values('row');");
        ASSERT_EQ(conn_->createStatement(stmt_), 0);
    }

    StatementI* stmt_ = nullptr;
};

TEST_F(StatementITest, ArraysOfDoublesRoundTrip) {
    for (int size : {0, 1, 100000}) {
        std::vector<double> values(static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i) {
            values[static_cast<std::size_t>(i)] = i * 0.5 - 1e300 * (i % 3 == 0);
        }
        ASSERT_EQ(stmt_->updateIBlobTableData("Data", "vals", values.data(), size, 1), 0) << size;
        double* data = nullptr;
        int count = -1;
        ResultMsg r = stmt_->getIBlobTableData("Data", "vals", 1, data, count);
        ASSERT_EQ(r.code, 0) << r.msg;
        EXPECT_TRUE(r.msg.empty());
        ASSERT_EQ(count, size);
        EXPECT_EQ(data == nullptr, size == 0);
        if (size > 0) {
            EXPECT_EQ(std::memcmp(data, values.data(), values.size() * sizeof(double)), 0);
        }
        delete[] data;
        // Stored as the bare doubles, no header.
        EXPECT_EQ(exec("select length(vals), typeof(vals) from Data;"),
                  std::to_string(size * 8) + ";blob;");
    }
    // A null array is fine for no values.
    EXPECT_EQ(stmt_->updateIBlobTableData("Data", "vals", nullptr, 0, 1), 0);
}

TEST_F(StatementITest, StoredBytesAreHostOrderDoubles) {
    const double one = 1.0;
    ASSERT_EQ(stmt_->updateIBlobTableData("DATA", "Vals", &one, 1, 1), 0);  // names fold case
    unsigned char bytes[sizeof one];
    std::memcpy(bytes, &one, sizeof one);
    EXPECT_EQ(exec("select hex(vals) from Data;"),
              cvntest::hexOf(std::string(reinterpret_cast<char*>(bytes), sizeof bytes)) + ";");
}

TEST_F(StatementITest, BadInputAndBadStoredValuesAreFailures) {
    const double values[] = {1.0, 2.0};
    struct WriteCase {
        const char* table;
        const char* column;
        const double* data;
        int count;
        int rowId;
        int code;
    };
    const WriteCase writes[] = {
        {"Data", "vals", values, 2, 2, 12},      // no such row
        {"Missing", "vals", values, 2, 1, 1},    // no such table
        {"Data", "missing", values, 2, 1, 1},    // no such column
        {"Data", "vals", values, -1, 1, 21},     // negative count
        {"Data", "vals", nullptr, 2, 1, 21},     // values missing
        {"Data; drop table Data", "vals", values, 2, 1, 1},
        {"Data", "vals\" = 1 --", values, 2, 1, 1},
    };
    for (const WriteCase& w : writes) {
        EXPECT_EQ(stmt_->updateIBlobTableData(w.table, w.column, w.data, w.count, w.rowId), w.code)
            << w.table << "." << w.column;
    }

    exec("insert into Data(vals) values(x'010203');"   // 2: not a multiple of 8
         "insert into Data(vals) values('eightchr');"  // 3: text, not a blob
         "insert into Data(vals) values(null);");      // 4: no value yet
    struct ReadCase {
        const char* table;
        const char* column;
        int rowId;
        int code;
    };
    const ReadCase reads[] = {
        {"Data", "vals", 99, 12},
        {"Missing", "vals", 1, 1},
        {"Data", "missing", 1, 1},
        {"Data", "vals", 2, 20},
        {"Data", "vals", 3, 20},
        {"Data", "ID = 0 or vals", 1, 1},
    };
    for (const ReadCase& c : reads) {
        double sentinel = 7.0;
        double* data = &sentinel;
        int count = 42;
        ResultMsg r = stmt_->getIBlobTableData(c.table, c.column, c.rowId, data, count);
        EXPECT_EQ(r.code, c.code) << c.table << "." << c.column << " row " << c.rowId;
        EXPECT_FALSE(r.msg.empty());
        EXPECT_EQ(data, &sentinel);  // untouched, nothing allocated
        EXPECT_EQ(count, 42);
    }

    double* data = nullptr;
    int count = 42;
    ResultMsg r = stmt_->getIBlobTableData("Data", "vals", 4, data, count);
    EXPECT_EQ(r.code, 0) << r.msg;  // NULL reads as the empty array
    EXPECT_EQ(count, 0);
    EXPECT_EQ(data, nullptr);

    EXPECT_EQ(exec("select count(*) from Data;"), "4;");
}

// Blob reads keep their statements on the connection. A table renamed,
// dropped or rebuilt between two reads, by this connection or another one, is
// found or refused as if nothing had been kept.
class StatementSchemaChangeTest : public StatementITest {
protected:
    // The values read from table.column in row 1 through a statement of its
    // own, as "v,v,...", or "code: message".
    std::string read(const std::string& table, const std::string& column) {
        StatementI* stmt = nullptr;
        conn_->createStatement(stmt);
        double* data = nullptr;
        int count = 0;
        const ResultMsg r = stmt->getIBlobTableData(table, column, 1, data, count);
        conn_->releaseStatement(stmt);
        if (r.code != 0) {
            return std::to_string(r.code) + ": " + r.msg;
        }
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += (i == 0 ? "" : ",") + std::to_string(static_cast<int>(data[i]));
        }
        delete[] data;
        return text;
    }

    void write(const std::string& table, std::vector<double> values) {
        ASSERT_EQ(stmt_->updateIBlobTableData(table, "vals", values.data(), static_cast<int>(values.size()), 1), 0);
    }
};

TEST_F(StatementSchemaChangeTest, RenamedAndDroppedTablesAreRefusedAndNewNamesFound) {
    write("Data", {1, 2});
    EXPECT_EQ(read("Data", "vals"), "1,2");
    exec("alter table Data rename to Moved;");
    EXPECT_EQ(read("Data", "vals"), "1: no such table: Data");
    EXPECT_EQ(read("Moved", "VALS"), "1,2");

    // Another table now under the old name, its columns in another order.
    exec("create table Data(note text, extra integer, vals blob, ID INTEGER PRIMARY KEY);"
         "insert into Data(ID) values(1);");
    EXPECT_EQ(read("Data", "vals"), "");  // NULL: no values yet
    write("Data", {3});
    EXPECT_EQ(read("Data", "vals"), "3");
    EXPECT_EQ(read("Moved", "VALS"), "1,2");

    // A view in its place is no table.
    exec("drop table Moved; create view Moved as select x'0000000000000000' as vals, 1 as ID;");
    EXPECT_EQ(read("Moved", "VALS"), "1: no such table: Moved");
    exec("drop view Moved;");
    EXPECT_EQ(read("Moved", "VALS"), "1: no such table: Moved");
}

TEST_F(StatementSchemaChangeTest, RebuiltTablesAreReadWhereTheirColumnsNowStand) {
    write("Data", {1, 2});
    EXPECT_EQ(read("Data", "vals"), "1,2");
    // Rebuilt by copy, drop and rename, a column now in front of the blob.
    exec("create table Data_new(ID INTEGER PRIMARY KEY, extra text, vals blob);"
         "insert into Data_new(ID, extra, vals) select ID, note, vals from Data;"
         "drop table Data; alter table Data_new rename to Data;");
    EXPECT_EQ(read("Data", "vals"), "1,2");

    // Rebuilt without the blob column.
    exec("create table Data_new(ID INTEGER PRIMARY KEY, extra text);"
         "insert into Data_new select ID, extra from Data;"
         "drop table Data; alter table Data_new rename to Data;");
    EXPECT_EQ(read("Data", "vals"), "1: no such column: Data.vals");
    exec("alter table Data add column vals blob;");
    write("Data", {4, 5, 6});
    EXPECT_EQ(read("Data", "vals"), "4,5,6");
}

TEST_F(StatementSchemaChangeTest, ChangesByAnotherConnectionAreSeen) {
    write("Data", {1, 2});
    EXPECT_EQ(read("Data", "vals"), "1,2");
    committed("alter table Data rename to Moved;");
    EXPECT_EQ(read("Data", "vals"), "1: no such table: Data");
    EXPECT_EQ(read("Moved", "vals"), "1,2");
    committed("drop table Moved;"
              "create table Moved(ID INTEGER PRIMARY KEY, vals blob);"
              "insert into Moved(ID, vals) values(1, x'');");
    EXPECT_EQ(read("Moved", "vals"), "");
}
