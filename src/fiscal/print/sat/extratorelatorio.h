#pragma once
// The receipts on the report engine: the model laid out on one roll page that grows, shown in the
// preview, sent to a driver printer or exported as PDF.

#include "fiscal/print/sat/extrato.h"

#include "platform/report/modelo.h"

class MotorRelatorioExtratoPadrao : public MotorRelatorioExtrato {
public:
    void Visualizar(const ExtratoModelo &m, const Pagina &p) override;
    void Imprimir(const ExtratoModelo &m, const Pagina &p, const QString &impressora, int copias) override;
    void GerarPDF(const ExtratoModelo &m, const Pagina &p, QIODevice &destino) override;

    // The laid-out page (tests ask it where a text went).
    static report::Documento Diagramar(const ExtratoModelo &m, const Pagina &p);
};
