#pragma once
// What every fiscal print component shares with the component it prints for: the two-way link (a
// print accepts only its own kind of component; either side going away drops the link), the PDF
// file names (the standard or given name in the PDF folder; a name used twice in one call gets
// "-2", "-3", ... so no file overwrites another) and the jobs of several documents (one chained job
// for the printer, one PDF of all of them for a stream).

#include "fiscal/print/dfereport.h"

#include <QHash>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TImpressaoLigada;

// Any component that can be given to a print as its fiscal component.
class TComponenteDFe {
public:
    virtual ~TComponenteDFe() = default;
};

// A fiscal component as its print sees it: it holds the print it is linked to and tells it when it
// goes away.
class TComponenteComImpressao : public TComponenteDFe {
public:
    ~TComponenteComImpressao() override;
    TImpressaoLigada* ImpressaoLigada() const { return FImpressao; }
    void SetImpressaoLigada(TImpressaoLigada* valor);

private:
    TImpressaoLigada* FImpressao = nullptr;
};

// The print side of the link. Aceita says which components it takes; a refused one raises the
// message of RecusarTipo and leaves the link as it was.
class TImpressaoLigada {
public:
    virtual ~TImpressaoLigada();
    TComponenteComImpressao* ComponenteLigado() const { return FComponente; }
    void SetComponenteLigado(TComponenteDFe* valor);
    // The component tells its print it is going away.
    void NotificarRemocao(TComponenteComImpressao* componente);

protected:
    virtual bool Aceita(const TComponenteDFe& componente) const = 0;
    [[noreturn]] virtual void RecusarTipo() const = 0;

private:
    TComponenteComImpressao* FComponente = nullptr;
};

// "nota.pdf" used a second time in one call becomes "nota-2.pdf", then "nota-3.pdf".
QString NomeUnico(const QString& arquivo, int ordem);
// The file a PDF goes to: NomeDocumento when set (in its own folder when it has one), else the
// standard name, in the PDF folder.
QString NomeArquivoPDFDe(const RIDOzDFeReport& config, const QString& nomePadrao);

// The files of one export call: each name unique within the call, ArquivoPDF naming them all
// (joined by CR LF) as they are written.
class TArquivosPDF {
public:
    explicit TArquivosPDF(RIDOzDFeReport& config) : FConfig(config) { config.DefinirArquivoPDF(QString()); }
    // Exports the report to the file (made unique) and records it; the file written.
    QString Exportar(report::Relatorio& relatorio, const QString& arquivo);
    const QStringList& Arquivos() const { return FArquivos; }

private:
    RIDOzDFeReport& FConfig;
    QStringList FArquivos;
    QHash<QString, int> FUsados;
};

// The reports chained in order (each numbering its own pages); nullptr for an empty list.
std::shared_ptr<report::Relatorio> Encadear(const QList<std::shared_ptr<report::Relatorio>>& relatorios);
// The PDF bytes of the chained reports (empty for an empty list).
QByteArray PDFEmCadeia(const QList<std::shared_ptr<report::Relatorio>>& relatorios);
