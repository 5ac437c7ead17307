#pragma once
// The hand-over of a desk's document to the sale screen, the one interface of every desk: the
// screen opens through the form opener with the origin set on it as properties before it shows
// ("vNumeroCondicional", "vNumeroMesa" with "tipoMesa", "codigo_agenda", "numeroOrdemServico"); the
// screen's show handler reads them and pulls the document. Tests install an opener that records.

#include <QString>

#include <functional>

class QWidget;

namespace orders {

struct OrigemVenda {
    int numeroCondicional = 0;
    int numeroMesa = 0;
    QString tipoMesa;           // "Mesa" or "Apartamento" (shown modally)
    int codigoAgenda = 0;
    int numeroOrdemServico = 0;
    QString legenda;            // the opener's log caption
};

// Sets the origin's properties on the sale screen (a child window without border unless modal).
void PrepararTelaVenda(QWidget* tela, const OrigemVenda& origem);

using AbridorVenda = std::function<bool(const OrigemVenda&)>;
// The opener in use; the default opens "TFrmInclusaoVendas" through shell::AbrirForm.
AbridorVenda& AbridorDaVenda();
bool AbrirVendaDaOrigem(const OrigemVenda& origem);

}  // namespace orders
