#pragma once
// RIDOzSATExtrato: the receipt component of the SAT component. It takes the documents, builds the
// receipt model and draws it: as ESC/POS on a raw receipt queue (a per-printer setting, by default
// when CUPS serves the queue raw), as HTML with the codes as PNG (fiHTML), or through the report
// engine (preview, driver printing, PDF file or stream) behind MotorRelatorioExtrato.

#include "fiscal/print/sat/escpos.h"
#include "fiscal/print/sat/extratomodelo.h"
#include "fiscal/sat/ridozsat.h"

#include <QIODevice>
#include <QString>

#include <memory>

// The report engine's part of the receipts: one roll page that grows.
class MotorRelatorioExtrato {
public:
    virtual ~MotorRelatorioExtrato() = default;
    struct Pagina {
        int larguraPixels = 302;
        int larguraMm = 80;
        int margemEsquerda = 2, margemDireita = 2, margemSuperior = 2, margemInferior = 4; // mm
        int espacoFinal = 0;
    };
    virtual void Visualizar(const ExtratoModelo &m, const Pagina &p) = 0;
    virtual void Imprimir(const ExtratoModelo &m, const Pagina &p, const QString &impressora, int copias) = 0;
    virtual void GerarPDF(const ExtratoModelo &m, const Pagina &p, QIODevice &destino) = 0;
};

// Another drawing of the receipts (nullptr: the report engine's).
void InstalarMotorRelatorioExtrato(std::shared_ptr<MotorRelatorioExtrato> motor);

// The model as an HTML page, the codes as PNG pictures inside it.
QByteArray ExtratoHTML(const ExtratoModelo &m);

class RIDOzSATExtrato : public RIDOzSATExtratoBase {
public:
    explicit RIDOzSATExtrato(RIDOzSAT *sat = nullptr);
    ~RIDOzSATExtrato() override;

    void SetVIRaSAT(RIDOzSAT *sat);
    RIDOzSAT *VIRaSAT() const { return FSAT; }

    ExtratoConfig Config;
    RIDOzSATExtratoFiltro Filtro = fiNenhum;
    QString Impressora, NomeDocumento, PathPDF, ArquivoPDF;
    bool MostraPreview = false;
    int NumCopias = 1;
    int LarguraBobina = 302;
    int EspacoFinal = 0;
    int MargemInferior = 4, MargemSuperior = 2, MargemEsquerda = 2, MargemDireita = 2;
    // Raw queue: unset asks CUPS whether the queue is raw; the setting "Impressao/Bruta/<fila>" decides.
    EscPosConfig EscPos;
    RIDOzSATExtratoLayOut LayOut() const { return FLayOut; }

    void ImprimirExtrato(pcnCFe::TCFe *cfe = nullptr) override;
    void ImprimirExtratoResumido(pcnCFe::TCFe *cfe = nullptr) override;
    void ImprimirExtratoCancelamento(pcnCFe::TCFe *cfe = nullptr, TCFeCanc *canc = nullptr) override;
    // Stream forms: PDF into the stream, whatever the filter.
    void ImprimirExtrato(QIODevice &destino, pcnCFe::TCFe *cfe = nullptr);
    void ImprimirExtratoCancelamento(QIODevice &destino, pcnCFe::TCFe *cfe = nullptr, TCFeCanc *canc = nullptr);

    // The paper width in millimetres of a roll width in pixels (302 gives 80, 294 gives 78).
    static int LarguraPapelMm(int pixels);
    // Whether a printer is a raw receipt queue.
    static bool FilaBruta(const QString &impressora);

private:
    void tomar(pcnCFe::TCFe *cfe, TCFeCanc *canc);
    ExtratoModelo montar() const;
    void executar(QIODevice *destino);

    RIDOzSAT *FSAT = nullptr;
    pcnCFe::TCFe *FCFe = nullptr;
    TCFeCanc *FCFeCanc = nullptr;
    RIDOzSATExtratoLayOut FLayOut = lCompleto;
};
