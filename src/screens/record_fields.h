#pragma once
// Fields of stored records that the administration screens read besides the common ones.
#include "store/row.h"

namespace quelvo::screens::field_key {

inline const store::FieldKey telefono{"telefono"};
inline const store::FieldKey domicilio{"domicilio"};
inline const store::FieldKey referencia{"referencia"};
inline const store::FieldKey observacion{"observacion"};
inline const store::FieldKey observaciones{"observaciones"};
inline const store::FieldKey preparado{"preparado"};
inline const store::FieldKey faltante{"faltante"};
inline const store::FieldKey razon_social{"razon_social"};
inline const store::FieldKey condicion_iva{"condicion_iva"};
inline const store::FieldKey tipo{"tipo"};

}  // namespace quelvo::screens::field_key
