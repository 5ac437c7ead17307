#pragma once
// The SAT receipts as a model: pure functions from the documents and the receipt settings to a list
// of lines (texts, rules, gaps, barcodes, the QR block with its side texts), drawn by the report
// engine or sent as ESC/POS to a raw receipt printer. The model fixes the order, the conditions and
// the texts; the drawing fixes fonts and positions.

#include "fiscal/sat/pcncfe.h"
#include "fiscal/sat/pcncfecanc.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

enum RIDOzSATExtratoLayOut : std::uint8_t { lCompleto, lResumido, lCancelamento };
enum RIDOzSATExtratoFiltro : std::uint8_t { fiNenhum, fiPDF, fiHTML };

struct ExtratoConfig {
    bool ImprimeQRCode = true;
    bool ImprimeMsgOlhoNoImposto = true;
    bool ImprimeCPFNaoInformado = true;
    bool ImprimeQRCodeLateral = true;
    bool ImprimeLogoLateral = true;
    bool ImprimeDescAcrescItem = true;
    bool ImprimeEmUmaLinha = true;
    bool ImprimeCodigoEan = false;
    QString MsgAppQRCode;
    QString Sistema, Site;
    QString Logo; // file of the logo picture; empty: none
    // The logo's box in pixels of the roll (96 a inch) and how the picture takes it.
    int LogoWidth = 77;
    int LogoHeigth = 50;
    bool LogoStretch = false;
    bool LogoAutoSize = true;
    bool LogoCenter = true;
    bool LogoVisible = true;
    // Decimals of quantities and unit values.
    int CasasqCom = 2;
    int CasasvUnCom = 2;
};

struct ExtratoLinha {
    enum Tipo : std::uint8_t { Texto, Regra, RegraSolida, Espaco, Barras, QRCode, Logo };
    enum Alinhamento : std::uint8_t { Esquerda, Centro, Direita };
    Tipo tipo = Texto;
    QString texto;        // the text; for Barras and QRCode the data
    QString direita;      // a value at the right of the same line
    bool negrito = false;
    int tamanho = 0;      // -1 small, 0 normal, 1 large
    Alinhamento alinhamento = Esquerda;
    QStringList lateral;  // QRCode: the texts beside it (empty: above and below)
    bool operator==(const ExtratoLinha &) const = default;
};

// How the logo line of a model is drawn (from the settings).
struct ExtratoLogo {
    int largura = 77, altura = 50;
    bool esticar = false, autoTamanho = true, centro = true, lateral = true;
    bool operator==(const ExtratoLogo &) const = default;
    // The picture's size in pixels within a line `larguraUtil` wide: beside the emitter lines the box
    // is always the setting's; on top the picture keeps its own size when auto-sized (narrowed to the
    // line), else the setting's, kept in proportion unless stretched.
    QSize Tamanho(const QSize &figura, int larguraUtil) const;
};

struct ExtratoModelo {
    QString titulo;
    ExtratoLogo logo;
    QVector<ExtratoLinha> linhas;
    // All texts of the model, one a line (tests, HTML).
    QStringList Textos() const;
};

// The default app message when the setting is empty (by the state of the coupon).
QString MensagemAppPadrao(int cUF);
// The QR text: identifier | yyyymmddhhnnss | value "0.00" | CPF/CNPJ | QR signature.
QString CalcularConteudoQRCode(const QString &id, const QString &cpfCnpj, const QString &assinaturaQR,
                               const Currency &valor, const TDateTime &dataHora);
// The key in groups of four digits separated by blanks.
QString ChaveEmGrupos(const QString &chave);
// Whether a coupon's identifier, as read (without its "CFe" prefix), is the 44 digits of a key: only
// such an identifier ever becomes part of a file name.
bool ChaveCFeValida(const QString &chave);
// The refusal of an identifier that is not one.
QString MensagemChaveCFeInvalida(const QString &chave);
// The item's line or lines for a width of W characters.
QStringList LinhasItem(const pcnCFe::TDetCollectionItem &d, const ExtratoConfig &cfg, int W);

// The receipts; `colunas` is the width of the text in characters (W = colunas - 2 for item lines).
ExtratoModelo MontarExtratoVenda(const pcnCFe::TCFe &cfe, const ExtratoConfig &cfg, bool resumido, int colunas);
ExtratoModelo MontarExtratoCancelamento(const pcnCFe::TCFe &cfe, const TCFeCanc &canc, const ExtratoConfig &cfg,
                                        int colunas);
