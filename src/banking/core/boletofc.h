#pragma once
// The base of the slip print engine: the print settings of a slip component (layout, output kind,
// copies, printer, logo folder, output file name, preview caption, all titles or one), the names of
// the files it writes, the bank logo and the report title, and the output operations over the two
// print operations a concrete engine implements. Every output operation puts back, on every exit,
// the settings it changed for its own run. The engine and the component name each other: linking
// one links the other, and either going away drops the other's link. No report engine here.

#include "banking/core/modelo/enums.h"

#include <QImage>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>

class RIDOzBoleto;
class RIDOzTitulo;

class RIDOzBoletoFCClass {
public:
    RIDOzBoletoFCClass() = default;
    virtual ~RIDOzBoletoFCClass();
    RIDOzBoletoFCClass(const RIDOzBoletoFCClass &) = delete;
    RIDOzBoletoFCClass &operator=(const RIDOzBoletoFCClass &) = delete;

    // Supplies the bank logo instead of the logo file (picture, bank number).
    std::function<void(QImage &, int)> OnObterLogo;

    RIDOzBoleto *VIRaBoleto() const { return m_boleto; }
    void setVIRaBoleto(RIDOzBoleto *boleto);

    RIDOzBolLayOut LayOut = lPadrao;
    bool MostrarPreview = true;
    bool MostrarSetup = true;
    bool MostrarProgresso = true;
    int NumCopias() const { return m_numCopias; }
    void setNumCopias(int n) { m_numCopias = n < 0 ? 0 : n; }
    RIDOzBoletoFCFiltro Filtro = fiNenhum;
    QString SoftwareHouse;
    QString PrinterName;
    // The data folder's "Logos" when unset; stored trimmed, without trailing separators.
    QString DirLogo();
    void setDirLogo(const QString &pasta);
    // The full output path: the folder of the stored name (the data folder when it names none) and
    // its file part ("boleto" when it has none), kept until the name is set again.
    QString NomeArquivo();
    void setNomeArquivo(const QString &nome);
    bool CalcularNomeArquivoPDFIndividual = true;
    // A PDF with a password is refused (this engine cannot protect its PDFs).
    QString PdfSenha;
    bool AlterarEscalaPadrao = false;
    int NovaEscala = 96;
    QString TituloPreview;
    // -1: every title of the component; 0 or more: only the title at that index.
    int IndiceImprimirIndividual = -1;

    // The checks every print runs (link, stream, titles); the engine prints after them.
    virtual void Imprimir();
    virtual void Imprimir(QIODevice *stream);

    // Each returns the file written (the JPEG export: the base name of its pages).
    QString GerarPDF();
    QString GerarPDF(int indice);
    void GerarPDF(QIODevice *stream);
    void GerarPDF(int indice, QIODevice *stream);
    QString GerarHTML();
    QString GerarJPG();
    // The files the last print wrote (the JPEG export writes one per page).
    const QStringList &ArquivosGerados() const { return m_arquivosGerados; }

    QString TituloRelatorio() const;
    QString DefineAceiteImpressao(const RIDOzTitulo &titulo) const;
    void CarregaLogo(QImage &picture, int numeroBanco);
    QString GetArquivoLogo();
    // One title's PDF: the name without extension + "_" + the digits of its document number (else of
    // its nosso número, else its position from 1) + ".pdf"; with no name, the data folder + digits.
    QString GetNomeArquivoPdfIndividual(const QString &nomeArquivo, int indice) const;

    // The folder the engine's files go to when no other is named: the program's data folder.
    static QString PastaPrograma();

protected:
    void setArquivosGerados(QStringList arquivos) { m_arquivosGerados = std::move(arquivos); }
    // The refusal of a PDF whose password this engine cannot apply.
    void checarSenhaPdf() const;

private:
    friend class RIDOzBoleto;
    RIDOzBoleto *m_boleto = nullptr;
    int m_numCopias = 1;
    QString m_dirLogo;
    QString m_nomeArquivo;
    QString m_pathNomeArquivo;
    QStringList m_arquivosGerados;
};
