#pragma once
// The DACTE layouts over the report engine: one report per CT-e (A4 portrait, A5 landscape), the
// event print and the voiding print. Bands that print on page 1 only are titles; the header is the
// page head of every page; the documents after page 1's ten rows are continuation bands of up to
// 59 rows, each starting a page under the repeated header. Band and item names are the ones the
// tests look up in the page model.

#include "fiscal/print/dacte/dacteclasses.h"

#include <QStringList>

#include <memory>

namespace report { class Relatorio; }
class RIDOzCTeDACTeRL;

namespace dacte {

// One row of the documents list: the left and the right document.
struct LinhaDocumento {
    QString tipo1, cnpjcpf1, documento1;
    QString tipo2, cnpjcpf2, documento2;
};
struct ListaDocumentos {
    QString rotulo1, rotulo2;  // the two captions after "TP DOC."
    QList<LinhaDocumento> linhas;
};
ListaDocumentos MontarListaDocumentos(const cte::TCTe& c);

constexpr int kLinhasPrimeiraPagina = 10;
constexpr int kLinhasContinuacao = 59;
constexpr int kLinhasA5 = 4;

// The observations memo (contingency and EPEC lines, ";" as line breaks) and the mark over it.
QString TextoObservacoes(const cte::TCTe& c, const RIDOzCTeDACTEClass& d);
QString MarcaObservacoes(const cte::TCTe& c, const RIDOzCTeDACTEClass& d);
// The protocol box of the header: caption, value and whether the contingency key shows instead of
// the authenticity lines.
struct Protocolo {
    QString rotulo, valor;
    bool contingencia = false;
};
Protocolo ProtocoloCabecalho(const cte::TCTe& c, const RIDOzCTeDACTEClass& d);
// A long memo bounded: past the limit of the additional text, its head and a line of what was left.
QString LimitarTexto(const QString& texto);

std::shared_ptr<report::Relatorio> MontarDACTeRetrato(const cte::TCTe& c, const RIDOzCTeDACTeRL& d);
std::shared_ptr<report::Relatorio> MontarDACTeA5(const cte::TCTe& c, const RIDOzCTeDACTeRL& d);
std::shared_ptr<report::Relatorio> MontarEventoCTe(const TEventoCTeImpressao& ev, const cte::TCTe* c, const RIDOzCTeDACTeRL& d);
std::shared_ptr<report::Relatorio> MontarInutilizacaoCTe(const TInutCTeImpressao& inut, const cte::TCTe* c, const RIDOzCTeDACTeRL& d);

}  // namespace dacte
