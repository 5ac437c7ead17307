#include "fiscal/print/danfe/danferl.h"

#include "fiscal/print/danfe/danfelayouts.h"
#include "fiscal/print/danfe/formatos.h"
#include "platform/report/pintor.h"

#include <QDir>
#include <QFileInfo>

using namespace danfe;

RIDOzNFeDANFeRL::RIDOzNFeDANFeRL() = default;

void RIDOzNFeDANFeRL::SetTipoDANFE(TpcnTipoImpressao valor)
{
    RIDOzNFeDANFEClass::SetTipoDANFE(valor);
    if (valor == tiRetrato) FExibeEAN = false;
}

std::shared_ptr<report::Relatorio> RIDOzNFeDANFeRL::MontarRelatorio(const TNFe& nfe, double difPDF) const
{
    // the landscape falls back to the portrait until it is in
    if (TipoDANFE() == tiSimplificado) return MontarDANFeSimplificado(nfe, *this);
    return MontarDANFeRetrato(nfe, *this, difPDF);
}

QString TituloPDFDANFE(const TNFe& nfe, const QString& prefixo) { return prefixo + numeroAgrupado(nfe.Ide.nNF); }

QString PalavrasChavePDFDANFE(const TNFe& nfe, bool comValor)
{
    QString k = QStringLiteral("Número:") + numeroAgrupado(nfe.Ide.nNF) + QStringLiteral("; Data de emissão: ") + data(nfe.Ide.dEmi)
        + QStringLiteral("; Destinatário: ") + nfe.Dest.xNome + QStringLiteral("; CNPJ: ") + nfe.Dest.CNPJCPF;
    if (comValor) k += QStringLiteral("; Valor total: ") + dinheiro(nfe.Total.ICMSTot.vNF);
    return k;
}

QString NomeUnico(const QString& arquivo, int ordem)
{
    if (ordem <= 1) return arquivo;
    const QFileInfo fi(arquivo);
    const QString suf = fi.suffix();
    const QString base = suf.isEmpty() ? arquivo : arquivo.left(arquivo.size() - suf.size() - 1);
    return base + QStringLiteral("-%1").arg(ordem) + (suf.isEmpty() ? QString() : u'.' + suf);
}

QString RIDOzNFeDANFeRL::NomeArquivoPDF(const TNFe& nfe) const
{
    QString pasta = GetPathPDF();
    if (!pasta.isEmpty() && !pasta.endsWith(u'/')) pasta += u'/';
    QString nome = NomeDocumento();
    if (nome.isEmpty()) nome = digitos(nfe.infNFe.ID) + QStringLiteral("-nfe.pdf");
    const QFileInfo fi(nome);
    if (nome.contains(u'/')) {
        pasta = fi.path() + u'/';
        nome = fi.fileName();
    }
    if (QFileInfo(nome).suffix().isEmpty()) nome += QStringLiteral(".pdf");
    return pasta + nome;
}

void RIDOzNFeDANFeRL::ImprimirDANFE(TNFe* nfe)
{
    const QList<TNFe*> docs = Documentos(nfe);
    if (docs.isEmpty()) return;
    std::shared_ptr<report::Relatorio> primeiro, ultimo;
    for (TNFe* d : docs) {
        auto r = MontarRelatorio(*d, 0);
        if (!primeiro) primeiro = r;
        else ultimo->proximo = r;
        ultimo = r;
    }
    TDFeReportFortes::Imprimir(*primeiro, *this);
}

void RIDOzNFeDANFeRL::ImprimirDANFECancelado(TNFe* nfe) { RIDOzDFeDANFeReport::ImprimirDANFECancelado(nfe); }

void RIDOzNFeDANFeRL::ImprimirDANFEPDF(TNFe* nfe)
{
    DefinirArquivoPDF(QString());
    const QList<TNFe*> docs = Documentos(nfe);
    QStringList arquivos;
    QHash<QString, int> usados;
    for (TNFe* d : docs) {
        QString arquivo = NomeArquivoPDF(*d);
        // one name for several documents: later files get "-2", "-3", ... so none overwrites another
        const int ordem = ++usados[arquivo];
        arquivo = NomeUnico(arquivo, ordem);
        auto r = MontarRelatorio(*d, 10);
        r->titulo = TituloPDFDANFE(*d);
        r->palavrasChave = PalavrasChavePDFDANFE(*d);
        TDFeReportFortes::ExportarPDF(*r, *this, arquivo);
        arquivos << arquivo;
        DefinirArquivoPDF(arquivos.join(QStringLiteral("\r\n")));
    }
}

void RIDOzNFeDANFeRL::ImprimirDANFEPDF(QIODevice* stream, TNFe* nfe)
{
    if (!stream) throw ERIDOzNFeException(QStringLiteral("AStream precisa estar definido"));
    const QList<TNFe*> docs = Documentos(nfe);
    if (docs.isEmpty()) return;
    // several documents make one PDF of all of them
    std::shared_ptr<report::Relatorio> primeiro, ultimo;
    for (TNFe* d : docs) {
        auto r = MontarRelatorio(*d, 10);
        if (!primeiro) {
            primeiro = r;
            r->titulo = TituloPDFDANFE(*d);
            r->palavrasChave = PalavrasChavePDFDANFE(*d);
        } else
            ultimo->proximo = r;
        ultimo = r;
    }
    const report::Documento doc = report::gerar(*primeiro);
    const QByteArray pdf = report::pdfEmBytes(doc);
    EscreverPDFNoStream(stream, pdf);
}
