#pragma once
// The slip print engine on the report engine: each layout's declaration becomes a report whose record
// loop walks the component's titles (or the one `IndiceImprimirIndividual` names), every band filled
// from the fields of its own title computed before the first page. Output to the preview (through
// the output host, with `TituloPreview`), to a printer by name with the copies on the job, to PDF
// (file or stream, titled `TituloRelatorio`), HTML (one absolutely placed block per page) or one
// JPEG per page. Preparing the pages fails loudly: nothing is written then.

#include "banking/core/boletofc.h"

#include "platform/report/modelo.h"

#include <QDate>

#include <functional>

class RIDOzBoletoFCFortes : public RIDOzBoletoFCClass {
public:
    void Imprimir() override;
    void Imprimir(QIODevice *stream) override;

    // The pages of the titles to print, as the outputs paint them (tests read the model).
    report::Documento Preparar();

    // Today, for the processing date of titles without one (tests set their own).
    std::function<QDate()> Hoje;

private:
    void ImprimirInternal(QIODevice *stream);
};

// The HTML of laid-out pages: one absolutely placed block per page, CSS2.
QByteArray HtmlDasPaginasBoleto(const report::Documento &doc);
