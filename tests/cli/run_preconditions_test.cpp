// What a run needs is checked before the screen starts, so that no sale is confirmed, and
// no number used, only to fail afterwards; a store is never created by a sale.
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "datamodule/catalogue_support.h"
#include "datamodule/store_init.h"
#include "scenario_fixture.h"

namespace recebimento::testing {
namespace {

namespace fs = std::filesystem;

// The demo sale, paid in cash and confirmed on an NFC-e register without a fiscal printer.
const char* kPaysAndConfirms =
    "{\"click\": \"tcbBalcao01\"}\n{\"type\": \"150\"}\n{\"key\": \"Enter\"}\n{\"click\": \"spbOk\"}\n";

long long Count(TestStore& store, const std::string& sql) {
  const datamodule::Statement q{"q", sql, {}, {{"N", base::FieldType::Integer}}};
  return datamodule::FirstValue(store.admin().Query(q), "N").AsInteger();
}

class RunPreconditions : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Parameters({{"UTILIZAIMPFIS", false}, {"SISTEMAZEMNFCE", true}});
  }
  long long NumbersTaken() {
    return Count(Store(), "SELECT COUNT(*) AS N FROM NOVOCODIGO WHERE CDCONTADOR LIKE 'PRX%'");
  }
};

TEST_P(RunPreconditions, TheSameSaleCompletesWhenAllIsInPlace) {
  const CliResult r =
      S().RunRaw(ExampleSale("table-sale.json"), kPaysAndConfirms, {"--out", (S().Dir() / "out.json").string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(json::parse(S().Dir().Read("out.json"))["result"], true);
  EXPECT_EQ(NumbersTaken(), 1);
}

TEST_P(RunPreconditions, AMissingHostFolderIsAnErrorAndNoSaleRuns) {
  std::vector<std::string> args = S().RunArgs(ExampleSale("table-sale.json"), kPaysAndConfirms);
  const std::string missing = (S().Dir() / "no-such-host").string();
  args[2] = missing;
  const CliResult r = RunCli(args, S().Dir().str());
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("the host folder \"" + missing + "\" does not exist"), std::string::npos) << r.err;
  EXPECT_EQ(NumbersTaken(), 0) << "no number under an empty branch and register";
  EXPECT_FALSE(fs::exists(missing));
}

TEST_P(RunPreconditions, AResultThatCannotBeWrittenStopsTheRunBeforeTheScreen) {
  const std::string out = (S().Dir() / "missing" / "out.json").string();
  const CliResult r = S().RunRaw(ExampleSale("table-sale.json"), kPaysAndConfirms, {"--out", out});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("--out: cannot write \"" + out + "\""), std::string::npos) << r.err;
  EXPECT_EQ(NumbersTaken(), 0) << "the sale was never confirmed";
  EXPECT_FALSE(fs::exists(HostDir() / "Dados" / "LogRev00000")) << "the screen never started";
}

RECEBIMENTO_SCENARIO_ENGINES(RunPreconditions);

// A run against a store that is not what it should be, on SQLite files.
class StoreChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(CliPath())) << CliPath() << " is missing: build the target recebimento_cli";
    fs::copy(fs::path(RECEBIMENTO_SOURCE_DIR) / "examples" / "host", dir_ / "host", fs::copy_options::recursive);
    dir_.Write("sale.json", ExampleSale("table-sale.json").dump());
    dir_.Write("script.jsonl", "{\"click\": \"spbSair\"}\n");
  }
  CliResult Run(std::vector<std::string> db) {
    std::vector<std::string> args = {"run",
                                     "--host-dir",
                                     (dir_ / "host").string(),
                                     "--sale",
                                     (dir_ / "sale.json").string(),
                                     "--script",
                                     (dir_ / "script.jsonl").string()};
    args.insert(args.end(), db.begin(), db.end());
    return RunCli(args, dir_.str());
  }
  std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.path()))
      if (e.path().stem() != "cli") names.push_back(e.path().filename().string());  // not the run's own output
    std::sort(names.begin(), names.end());
    return names;
  }
  TempDir dir_;
};

TEST_F(StoreChecks, AMissingStoreNamesTheFileAndTheCommandAndIsNeverCreated) {
  const std::string expected = (dir_ / "host" / "Dados" / "recebimento.db").string();
  CliResult r = Run({});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("no store database at \"" + expected + "\""), std::string::npos) << r.err;
  const std::string command = "recebimento db init --db sqlite:" + expected;
  EXPECT_NE(r.err.find(command), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(expected));

  // The command it names makes the run work.
  ASSERT_EQ(RunCli({"db", "init", "--db", "sqlite:" + expected}, dir_.str()).exit_code, 0);
  r = Run({});
  EXPECT_EQ(r.exit_code, 0) << r.err;
}

TEST_F(StoreChecks, AStoreWithoutTheSchemaSaysToRunDbInitAndStaysAsItWas) {
  dir_.Write("empty.db", "");
  const CliResult r = Run({"--db", (dir_ / "empty.db").string()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("has no schema; create it with: recebimento db init --db"), std::string::npos) << r.err;
  EXPECT_EQ(fs::file_size(dir_ / "empty.db"), 0u);
}

TEST_F(StoreChecks, UnknownKindsOfStoreAreRefusedAndLeaveNoFileBehind) {
  const auto before = Files();
  for (const char* db : {"mysql:host=x", "mssql://sa@h/db", "file:store.db"}) {
    const CliResult r = Run({"--db", db});
    EXPECT_EQ(r.exit_code, 1) << db;
    EXPECT_NE(r.err.find("unknown kind of database"), std::string::npos) << r.err;
  }
  EXPECT_EQ(Files(), before) << "no stray file named after the connection";
}

// Every form docs/database.md documents opens the store it names.
TEST_F(StoreChecks, EveryDocumentedSqliteFormWorks) {
  const fs::path spaced = dir_ / "loja central" / "store.db";
  fs::create_directories(spaced.parent_path());
  const std::vector<std::string> forms = {"sqlite:" + spaced.string(), (dir_ / "bare.db").string(), "relative.db",
                                          "sqlite3://db=" + (dir_ / "soci.db").string() + " timeout=10"};
  // A relative path is taken from the current folder.
  const fs::path before = fs::current_path();
  fs::current_path(dir_.path());
  for (const auto& form : forms) {
    const CliResult init = RunCli({"db", "init", "--db", form, "--empty"}, dir_.str());
    EXPECT_EQ(init.exit_code, 0) << form << ": " << init.err;
    const CliResult r = Run({"--db", form});
    EXPECT_EQ(r.exit_code, 0) << form << ": " << r.err;
  }
  fs::current_path(before);
  EXPECT_TRUE(fs::exists(spaced));
  EXPECT_TRUE(fs::exists(dir_ / "relative.db"));
  EXPECT_TRUE(fs::exists(dir_ / "soci.db"));
  EXPECT_FALSE(fs::exists(dir_ / "loja")) << "a blank in the path is not the end of the file name";
}

TEST_F(StoreChecks, OdbcFormsFailClearlyWithoutADataSource) {
  const CliResult r = RunCli({"db", "init", "--db", "odbc:DSN=nenhuma;UID=sa;PWD=Segredo1"}, dir_.str());
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("initialisation failed"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Segredo1"), std::string::npos) << r.err;
}

// The PostgreSQL forms, on databases of the throwaway server.
class PostgresForms : public ::testing::Test {
 protected:
  void SetUp() override {
    RequireScenarioEngine(Engine::PostgreSQL);
    if (IsSkipped() || HasFatalFailure()) return;
    const std::string info = PostgresAdminConnInfo();
    auto value = [&](const std::string& key) {
      const auto at = info.find(key + "=");
      if (at == std::string::npos) return std::string();
      const auto end = info.find(' ', at);
      return info.substr(at + key.size() + 1, end == std::string::npos ? std::string::npos : end - at - key.size() - 1);
    };
    host_ = value("host");
    port_ = value("port");
    fs::copy(fs::path(RECEBIMENTO_SOURCE_DIR) / "examples" / "host", dir_ / "host", fs::copy_options::recursive);
    dir_.Write("sale.json", ExampleSale("table-sale.json").dump());
    dir_.Write("script.jsonl", "{\"click\": \"spbSair\"}\n");
  }
  void TearDown() override {
    for (const auto& db : databases_) Admin().ExecuteRaw("DROP DATABASE IF EXISTS " + db + " WITH (FORCE)");
  }
  datamodule::StoreConnection& Admin() {
    if (!admin_)
      admin_ = std::make_unique<datamodule::StoreConnection>([] { return "postgresql:" + PostgresAdminConnInfo(); });
    return *admin_;
  }
  std::string NewDatabase() {
    const std::string name = "rec_forms_" + std::to_string(::getpid()) + "_" + std::to_string(databases_.size());
    Admin().ExecuteRaw("DROP DATABASE IF EXISTS " + name);
    Admin().ExecuteRaw("CREATE DATABASE " + name);
    databases_.push_back(name);
    return name;
  }
  CliResult Run(const std::string& db) {
    return RunCli({"run", "--host-dir", (dir_ / "host").string(), "--sale", (dir_ / "sale.json").string(), "--script",
                   (dir_ / "script.jsonl").string(), "--db", db},
                  dir_.str());
  }
  TempDir dir_;
  std::string host_, port_;
  std::vector<std::string> databases_;
  std::unique_ptr<datamodule::StoreConnection> admin_;
};

TEST_F(PostgresForms, EveryDocumentedFormOpensTheDatabaseItNames) {
  std::vector<std::pair<std::string, std::string>> forms;  // connection, database
  std::string db = NewDatabase();
  forms.emplace_back("postgresql:host=" + host_ + " port=" + port_ + " user=postgres dbname=" + db, db);
  db = NewDatabase();
  forms.emplace_back("postgres:host=" + host_ + " port=" + port_ + " user=postgres dbname=" + db, db);
  db = NewDatabase();
  forms.emplace_back("postgresql://postgres@" + host_ + ":" + port_ + "/" + db, db);
  db = NewDatabase();
  forms.emplace_back("postgres://postgres@" + host_ + ":" + port_ + "/" + db + "?application_name=pdv", db);
  for (const auto& [form, database] : forms) {
    const CliResult init = RunCli({"db", "init", "--db", form, "--empty"}, dir_.str());
    ASSERT_EQ(init.exit_code, 0) << form << ": " << init.err;
    EXPECT_GT(datamodule::StoreSchemaVersion("postgresql:host=" + host_ + " port=" + port_ +
                                             " user=postgres dbname=" + database),
              0)
        << form << " initialised another database";
    const CliResult r = Run(form);
    EXPECT_EQ(r.exit_code, 0) << form << ": " << r.err;
  }
}

TEST_F(PostgresForms, DbInitNeverPrintsThePassword) {
  // The throwaway server trusts every connection, whatever password is given.
  const std::string db = NewDatabase();
  for (const std::string& form :
       {"postgresql:host=" + host_ + " port=" + port_ + " user=postgres password=Segredo1 dbname=" + db,
        "postgresql://postgres:Segredo1@" + host_ + ":" + port_ + "/" + db,
        "postgresql://postgres@" + host_ + ":" + port_ + "/" + db + "?password=Segredo1",
        "postgresql://postgres:Segredo1@127.0.0.1:1/" + db}) {
    const CliResult r = RunCli({"db", "init", "--db", form, "--empty"}, dir_.str());
    EXPECT_EQ((r.out + r.err).find("Segredo1"), std::string::npos) << r.out << r.err;
    EXPECT_NE((r.out + r.err).find("****"), std::string::npos) << "the connection is still named: " << r.out << r.err;
  }
}

}  // namespace
}  // namespace recebimento::testing
