/*
 * Covers documents kept on both sides, whose lists are merged entry by entry instead of one copy
 * replacing the other. The list merges come first, then document_decision, which picks between
 * taking, leaving and sending again. merge_and_bump joins both copies and dates the result so that
 * it wins afterwards, and document_payload shapes what is sent.
 */
#include "sync/shared_documents.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace quelvo::sync {
namespace {

using boost::json::array;
using boost::json::object;
using boost::json::parse;

// Entry 1 is in both lists, and the copy with updated_at wins. The order follows creado, giving 2,
// 3, 1, so a limit of 2 drops entry 1 although it was edited last. Without a limit it comes third,
// with the text "b".
TEST(SharedDocuments, EntryMergeKeepsTheNewerEntryAndTheNewestFirst) {
  array a = parse(R"([{"id":"1","creado":"2026-01-01","t":"a"},{"id":"2","creado":"2026-01-03"}])")
                .as_array();
  array b = parse(R"([{"id":"1","creado":"2026-01-01","updated_at":"2026-01-05","t":"b"},
                      {"id":"3","creado":"2026-01-02"}])")
                .as_array();
  array merged = entry_merge(a, b, 2);
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(merged[0].as_object().at("id"), "2");
  EXPECT_EQ(merged[1].as_object().at("id"), "3");
  array all = entry_merge(a, b);
  EXPECT_EQ(all[2].as_object().at("t"), "b");
}

TEST(SharedDocuments, DeletionMergeKeepsTheNewestTombstonesUpToTheCap) {
  array a, b;
  // Adding 1000 keeps the fraction at four digits, so the stamps sort alike as text and as
  // moments. They repeat every 1000 entries: six tombstones share the earliest stamp, and the cap
  // has to cut among equals.
  for (int i = 0; i < 5001; ++i)
    a.push_back(
        object{{"tabla", "clientes"},
               {"id", std::to_string(i)},
               {"updated_at", "2026-01-01T00:00:00." + std::to_string(1000 + i % 1000) + "Z"}});
  b.push_back(object{{"tabla", ""}, {"id", "x"}});
  array merged = deletion_merge(a, b);
  EXPECT_EQ(merged.size(), 5000u);
}

// u1 was edited on the 2nd and removed on the 5th, so it goes; u2 was edited on the 9th, after its
// removal, so it stays. Both removals remain in bajas, even that of the user who came back.
TEST(SharedDocuments, AUserRemovedStaysRemovedUnlessEditedAfterwards) {
  object local =
      parse(
          R"({"lista":[{"id":"u1","updated_at":"2026-01-02"},{"id":"u2","updated_at":"2026-01-09"}]})")
          .as_object();
  object remote =
      parse(
          R"({"lista":[],"bajas":[{"id":"u1","updated_at":"2026-01-05"},{"id":"u2","updated_at":"2026-01-05"}]})")
          .as_object();
  object merged = users_merge(local, remote);
  ASSERT_EQ(merged["lista"].as_array().size(), 1u);
  EXPECT_EQ(merged["lista"].as_array()[0].as_object().at("id"), "u2");
  EXPECT_EQ(merged["bajas"].as_array().size(), 2u);
}

// A key that is not shared is left alone, and a shared one with no local copy is taken. A pending
// local copy is kept even against a later server stamp. When the server is behind a synced copy
// the key decides: actualizacion is sent again, while gestiones is taken. Equal moments are left,
// however their zone is written.
TEST(SharedDocuments, DocumentDecisions) {
  object synced{{"sync_state", "synced"}, {"updated_at", "2026-01-02T00:00:00Z"}};
  object pending{{"sync_state", "update"}, {"updated_at", "2026-01-02T00:00:00Z"}};
  struct Case {
    const char* key;
    const char* server;
    const object* local;
    DocumentDecision expected;
  };
  const Case cases[] = {
      {"otra", "2026-01-03T00:00:00Z", nullptr, DocumentDecision::dejar},
      {"info_empresa", "2026-01-01T00:00:00Z", nullptr, DocumentDecision::tomar},
      {"info_empresa", "2026-01-03T00:00:00Z", &pending, DocumentDecision::dejar},
      {"info_empresa", "2026-01-03T00:00:00Z", &synced, DocumentDecision::tomar},
      {"actualizacion", "2026-01-01T00:00:00Z", &synced, DocumentDecision::reenviar},
      {"info_empresa", "2026-01-02T00:00:00+00:00", &synced, DocumentDecision::dejar},
      {"gestiones", "2026-01-01T00:00:00Z", &synced, DocumentDecision::tomar},
      {"gestiones", "2026-01-02T00:00:00Z", &synced, DocumentDecision::dejar},
  };
  for (const auto& c : cases)
    EXPECT_EQ(document_decision(c.key, c.server, c.local), c.expected) << c.key;
}

TEST(SharedDocuments, MergeAndBumpIsLaterThanBothSides) {
  object local =
      parse(
          R"({"key":"gestiones","lista":[{"id":"a","creado":"1"}],"updated_at":"2026-01-01T00:00:00.000Z","sync_state":"update"})")
          .as_object();
  object row =
      parse(
          R"({"id":"gestiones","datos":{"lista":[{"id":"b","creado":"2"}]},"updated_at":"2030-01-01T00:00:00+00:00"})")
          .as_object();
  // The given time is 2026 but the server's row is dated 2030, so the result gets the server's
  // stamp plus one millisecond. With the given time it would look older than the row it was merged
  // from.
  object bumped = merge_and_bump("gestiones", local, row, "2026-06-01T00:00:00.000Z");
  EXPECT_EQ(bumped["updated_at"], "2030-01-01T00:00:00.001Z");
  EXPECT_EQ(bumped["sync_state"], "update");
  EXPECT_EQ(bumped["lista"].as_array().size(), 2u);
  // The merged list has entry "a", which the server's copy lacks, so there is something to send.
  EXPECT_TRUE(has_news("gestiones", bumped, row["datos"].as_object()));
}

// The sellers' hash and clave are taken out and only their id goes up. The local key and
// sync_state are dropped too, and the third argument becomes updated_at.
TEST(SharedDocuments, TheCatalogPayloadCarriesNoSellerCodes) {
  object catalogo =
      parse(
          R"({"key":"catalogo","sync_state":"update","vendedores":[{"id":"s","hash":"h","clave":"c"}]})")
          .as_object();
  object payload = document_payload("catalogo", catalogo, "T");
  // Comparing serialized text also fixes the order of the members, which comparing objects would
  // not.
  EXPECT_EQ(boost::json::serialize(payload), R"({"vendedores":[{"id":"s"}],"updated_at":"T"})");
}

}  // namespace
}  // namespace quelvo::sync
