/*
 * Tables of input and expected output pin down how a record is translated between its local form
 * and the server's, and which side wins when both hold one. Records are compared as parsed JSON
 * objects, so the order of keys in the literals does not matter. The decision tables rest on
 * comparing moments, and the two Moments tests check that part alone: reading a stamp, writing it
 * back and ordering two spellings of it.
 */
#include "sync/record_rules.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "sync/moments.h"

namespace quelvo::sync {
namespace {

using boost::json::object;
using boost::json::parse;

// Local money is whole cents and goes out as text with two decimals: 1000 becomes "10.00" and -5
// becomes "-0.05". Which fields count as money depends on the table, so the neto of compras and
// the total of comprobantes stay numbers. Money that cannot be read is left out, and so is a null
// descuento, while a null plazo_dias is sent.
TEST(RecordRules, OutgoingPayloadKeepsTheSentColumnsAndWritesMoneyAsDecimals) {
  struct Case {
    const char* table;
    const char* record;
    const char* payload;
  };
  const Case cases[] = {
      {"entregas",
       R"({"id":"e","monto_total":1000,"monto_cobrado":-5,"sync_state":"insert","x":1})",
       R"({"id":"e","monto_total":"10.00","monto_cobrado":"-0.05"})"},
      {"entregas", R"({"id":"e","monto_total":"mucho","descuento":null})", R"({"id":"e"})"},
      {"clientes", R"({"id":"c","nombre":"A","plazo_dias":null,"telefono":null})",
       R"({"id":"c","nombre":"A","plazo_dias":null})"},
      {"compras", R"({"id":"k","monto":12345,"neto":100,"iva":21})",
       R"({"id":"k","monto":"123.45","neto":100,"iva":21})"},
      {"comprobantes", R"({"id":"v","total":12100,"fecha":null,"lineas":[{"precio":100}]})",
       R"({"id":"v","fecha":null,"lineas":[{"precio":100}],"total":12100})"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(outgoing_payload(c.table, parse(c.record).as_object()), parse(c.payload).as_object())
        << c.table << " " << c.record;
}

// The way back: 123.45 as a number gives 12345 cents and "0.10" as text gives 10. Money that
// cannot be read is dropped, but a null descuento stays null. The account may come as text or as
// 2.0 and ends as an integer; when it cannot, the key stays with null instead of vanishing.
TEST(RecordRules, IncomingRecordsGetCentsNumberAccountsAndNoReception) {
  struct Case {
    const char* table;
    const char* row;
    const char* record;
  };
  const Case cases[] = {
      {"cobros", R"({"id":"k","monto":123.45,"recibido":"2026-01-01T00:00:00+00:00"})",
       R"({"id":"k","monto":12345,"sync_state":"synced"})"},
      {"cobros", R"({"id":"k","monto":"no"})", R"({"id":"k","sync_state":"synced"})"},
      {"repartos", R"({"id":"r","cuenta":"3","monto":"0.10"})",
       R"({"id":"r","cuenta":3,"monto":10,"sync_state":"synced"})"},
      {"entregas", R"({"id":"e","descuento":null})",
       R"({"id":"e","descuento":null,"sync_state":"synced"})"},
      // An account that is not a whole number reads as none (1e300 was found by fuzzing).
      {"movimientos", R"({"id":"m","cuenta":2.0})",
       R"({"id":"m","cuenta":2,"sync_state":"synced"})"},
      {"movimientos", R"({"id":"m","cuenta":1e300})",
       R"({"id":"m","cuenta":null,"sync_state":"synced"})"},
      {"compras", R"({"id":"k","cuenta":2.5})",
       R"({"id":"k","cuenta":null,"sync_state":"synced"})"},
      {"repartos", R"({"id":"r","cuenta":"3x"})",
       R"({"id":"r","cuenta":null,"sync_state":"synced"})"},
      {"repartos", R"({"id":"r","cuenta":"99999999999999999999"})",
       R"({"id":"r","cuenta":null,"sync_state":"synced"})"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(incoming_record(c.table, parse(c.row).as_object()), parse(c.record).as_object())
        << c.row;
}

// The server's stamps may lie centuries ahead; they read and write back whole (year 9999 was
// found by fuzzing the moment readers).
TEST(Moments, StampsOfAnyYearReadAndWriteBack) {
  // The stamps have three decimals and a Z, the form that stamp_of_micros writes, so comparing
  // texts is a fair round trip. 2262-04-12 lies just past the last moment that a signed 64-bit
  // count of nanoseconds since 1970 can hold, so a reader going through nanoseconds would overflow
  // on it.
  for (const char* stamp : {"9999-12-31T23:59:59.999Z", "0001-01-01T00:00:00.000Z",
                            "2262-04-12T00:00:00.000Z", "2026-03-10T15:00:00.123Z"}) {
    const auto micros = read_moment(stamp);
    // Stops the test here when the stamp is not read, because the next line dereferences the
    // result.
    ASSERT_TRUE(micros) << stamp;
    EXPECT_EQ(stamp_of_micros(*micros), stamp);
  }
}

// Builds a side that does hold the record. A case that writes {} instead stands for a side that
// has none.
Version v(const char* state, const char* stamp, const char* estado = "") {
  return {true, state, stamp, estado};
}

// The two stamps are one millisecond apart and write their zone differently, so the decisions must
// compare moments and not text. A pending local change is kept even against a later server row,
// equal moments change nothing, and an unreadable local date loses. In preventas the order's state
// goes before the stamps: a local "entregada" is sent again over a later "pendiente", and a server
// "cancelada" is taken though it is earlier.
TEST(RecordRules, DecisionsFollowTheStampsAndTheClosedOrders) {
  const char* early = "2026-01-01T10:00:00.000Z";
  const char* late = "2026-01-01T10:00:00.001+00:00";
  struct Incoming_ {
    const char* table;
    Version server, local;
    Incoming expected;
  };
  const Incoming_ incoming[] = {
      {"clientes", v("", early), {}, Incoming::tomar},
      {"clientes", v("", late), v("update", early), Incoming::dejar},
      {"clientes", v("", late), v("synced", early), Incoming::tomar},
      {"clientes", v("", early), v("synced", "2026-01-01T10:00:00Z"), Incoming::dejar},
      {"clientes", v("", late), v("synced", "sin fecha"), Incoming::tomar},
      {"preventas", v("", late, "pendiente"), v("synced", early, "entregada"), Incoming::reenviar},
      {"preventas", v("", early, "cancelada"), v("synced", late, "pendiente"), Incoming::tomar},
  };
  for (const auto& c : incoming)
    EXPECT_EQ(incoming_decision(c.table, c.server, c.local), c.expected)
        << c.table << " " << c.server.updated_at << " vs " << c.local.updated_at;

  // On equal stamps the local change goes up; one millisecond in the server's favour is enough to
  // take its row. For preventas a closed local order goes up either way, but needs subir_marcando
  // when the server's stamp is later. A local "pendiente" gives way to a server "parcial" even
  // when the local one is later.
  struct Outgoing_ {
    const char* table;
    Version local, server;
    Outgoing expected;
  };
  const Outgoing_ outgoing[] = {
      {"clientes", v("insert", early), {}, Outgoing::subir},
      {"clientes", v("update", early), v("", "2026-01-01T10:00:00+00:00"), Outgoing::subir},
      {"clientes", v("update", early), v("", late), Outgoing::tomar},
      {"preventas", v("update", early, "entregada"), v("", late, "pendiente"),
       Outgoing::subir_marcando},
      {"preventas", v("update", late, "entregada"), v("", early, "pendiente"), Outgoing::subir},
      {"preventas", v("update", late, "pendiente"), v("", early, "parcial"), Outgoing::tomar},
  };
  for (const auto& c : outgoing)
    EXPECT_EQ(outgoing_decision(c.table, c.local, c.server), c.expected) << c.table;
}

// 14:05:09 in UTC and 11:05:09 at -03:00 are one moment. The comparison goes finer than
// milliseconds, so .123456 is later than .123. Two unreadable texts are equal, and an unreadable
// one comes before 1970, so it is not simply read as zero.
TEST(Moments, BothFormsOfOneMomentAreTheSameAndUnreadableIsEarliest) {
  EXPECT_EQ(compare_moments("2026-03-17T14:05:09.123Z", "2026-03-17T11:05:09.123-03:00"), 0);
  EXPECT_EQ(compare_moments("2026-03-17T14:05:09.123456+00:00", "2026-03-17T14:05:09.123Z"), 1);
  EXPECT_EQ(compare_moments("", "nada"), 0);
  EXPECT_EQ(compare_moments("", "1970-01-01T00:00:00Z"), -1);
  // Writing cuts to milliseconds and does not round: .123999 gives .123, not .124.
  EXPECT_EQ(stamp_of_micros(*read_moment("2026-03-17T14:05:09.123999+00:00")),
            "2026-03-17T14:05:09.123Z");
}

}  // namespace
}  // namespace quelvo::sync
