#pragma once
// The DAMDFE layouts over the report engine: the A4 portrait DAMDFE (the header on every page; the
// summary and the road data on page 1; the water data and the documents' column titles on every
// page; the documents one line a row, so the list flows over as many pages as it needs; the
// observations footer on page 1) and the MDF-e event print. Band and item names are the ones the
// tests look up in the page model.

#include "fiscal/print/damdfe/damdfeclasses.h"

#include <QStringList>

#include <memory>

namespace report { class Relatorio; }
class RIDOzMDFeDAMDFeRL;

namespace damdfe {

// One line of the documents list: a municipality's caption, or a left and a right document (each a
// type and its key or issuer and number), or the blank line closing a municipality.
struct LinhaDocumento {
    QString municipio;
    QString tipo1, documento1;
    QString tipo2, documento2;
};
QList<LinhaDocumento> MontarLinhasDocumentos(const mdfe::TMDFe& m, bool exibirMunicipio);

// The protocol box of the summary: the text, and whether it is the contingency panel.
struct Protocolo {
    QString texto;
    bool contingencia = false;
};
Protocolo ProtocoloDAMDFe(const mdfe::TMDFe& m, const RIDOzMDFeDAMDFeClass& d);
// The two marks of the observations footer, by status, environment and the component's options.
QStringList MarcasDAMDFe(const mdfe::TMDFe& m, const RIDOzMDFeDAMDFeClass& d);
// The observations: every "<BR>" (any case) and every ";" a line break.
QString ObservacoesDAMDFe(const mdfe::TMDFe& m);
// Trimmed, upper case, three characters, "-", the next four: ABC-1234.
QString Placa(const QString& placa);
// Digits only: 14 as a CNPJ, any other non-empty count as a CPF, empty stays empty.
QString CNPJCPF(const QString& documento);
// The weight box: caption by unit, value with four decimals.
QString RotuloPeso(const mdfe::TMDFe& m);
QString Peso(const mdfe::TMDFe& m);

// The road lists, one entry a line.
struct ListasRodo {
    QStringList placas, rntrc, cpf, nomes, responsavel, fornecedor, comprovante, seguradora, apolice;
    QString responsavelSeguro;
};
ListasRodo MontarListasRodo(const mdfe::TMDFe& m);

// The event print: its title lines by event type and its description lines.
QStringList TitulosEvento(TpcnTpEvento tipo);
QStringList DescricaoEvento(const mdfe::TInfEventoCollectionItem& ev);

std::shared_ptr<report::Relatorio> MontarDAMDFeRetrato(const mdfe::TMDFe& m, const RIDOzMDFeDAMDFeRL& d);
std::shared_ptr<report::Relatorio> MontarEventoMDFe(const mdfe::TInfEventoCollectionItem& ev, const mdfe::TMDFe* m, const RIDOzMDFeDAMDFeRL& d);

}  // namespace damdfe
