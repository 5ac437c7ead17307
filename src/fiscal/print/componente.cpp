/*
 * Keeps a fiscal component and its print pointing at each other, and builds the file names and
 * chained jobs of printed documents. Each setter stores its own side first and then calls the
 * setter of the other side, where the comparisons end the mutual calls. An exported PDF gets a
 * unique name from a counter per requested name and enters the settings once the export has
 * returned.
 */
#include "fiscal/print/componente.h"

#include "platform/report/pintor.h"

#include <QFileInfo>

TComponenteComImpressao::~TComponenteComImpressao()
{
    // Only lets the print forget the pointer; SetComponenteLigado(nullptr) would call back into
    // this object during its destruction.
    if (FImpressao) FImpressao->NotificarRemocao(this);
}

void TComponenteComImpressao::SetImpressaoLigada(TImpressaoLigada* valor)
{
    if (valor == FImpressao) return;
    TImpressaoLigada* antigo = FImpressao;
    FImpressao = valor;
    if (antigo && antigo->ComponenteLigado() == this) antigo->SetComponenteLigado(nullptr);
    if (valor && valor->ComponenteLigado() != this) valor->SetComponenteLigado(this);
}

TImpressaoLigada::~TImpressaoLigada()
{
    // This comes back as SetComponenteLigado(nullptr). With null it reaches neither Aceita nor
    // RecusarTipo, which are pure virtual at this stage of destruction.
    if (FComponente && FComponente->ImpressaoLigada() == this) FComponente->SetImpressaoLigada(nullptr);
}

void TImpressaoLigada::SetComponenteLigado(TComponenteDFe* valor)
{
    if (valor == FComponente) return;
    TComponenteComImpressao* novo = nullptr;
    if (valor) {
        novo = dynamic_cast<TComponenteComImpressao*>(valor);
        if (!novo || !Aceita(*valor)) RecusarTipo();
    }
    TComponenteComImpressao* antigo = FComponente;
    FComponente = novo;
    if (antigo && antigo->ImpressaoLigada() == this) antigo->SetImpressaoLigada(nullptr);
    if (novo && novo->ImpressaoLigada() != this) novo->SetImpressaoLigada(this);
}

void TImpressaoLigada::NotificarRemocao(TComponenteComImpressao* componente)
{
    if (componente == FComponente) FComponente = nullptr;
}

QString NomeUnico(const QString& arquivo, int ordem)
{
    if (ordem <= 1) return arquivo;
    const QFileInfo fi(arquivo);
    const QString suf = fi.suffix();
    // The extra 1 is the dot: "nota.pdf" has 8 characters, and 8 - 3 - 1 leaves "nota".
    const QString base = suf.isEmpty() ? arquivo : arquivo.left(arquivo.size() - suf.size() - 1);
    return base + QStringLiteral("-%1").arg(ordem) + (suf.isEmpty() ? QString() : u'.' + suf);
}

QString NomeArquivoPDFDe(const RIDOzDFeReport& config, const QString& nomePadrao)
{
    QString pasta = config.GetPathPDF();
    if (!pasta.isEmpty() && !pasta.endsWith(u'/')) pasta += u'/';
    QString nome = config.NomeDocumento().isEmpty() ? nomePadrao : config.NomeDocumento();
    if (nome.contains(u'/')) {
        const QFileInfo fi(nome);
        pasta = fi.path() + u'/';
        nome = fi.fileName();
    }
    if (QFileInfo(nome).suffix().isEmpty()) nome += QStringLiteral(".pdf");
    return pasta + nome;
}

QString TArquivosPDF::Exportar(report::Relatorio& relatorio, const QString& arquivo)
{
    // A name not seen before starts at 0 in the hash, so its first use passes 1 and stays
    // unchanged.
    const QString unico = NomeUnico(arquivo, ++FUsados[arquivo]);
    TDFeReportFortes::ExportarPDF(relatorio, FConfig, unico);
    FArquivos << unico;
    FConfig.DefinirArquivoPDF(FArquivos.join(QStringLiteral("\r\n")));
    return unico;
}

std::shared_ptr<report::Relatorio> Encadear(const QList<std::shared_ptr<report::Relatorio>>& relatorios)
{
    std::shared_ptr<report::Relatorio> primeiro, ultimo;
    for (const auto& r : relatorios) {
        if (!primeiro) primeiro = r;
        else ultimo->proximo = r;
        ultimo = r;
    }
    return primeiro;
}

QByteArray PDFEmCadeia(const QList<std::shared_ptr<report::Relatorio>>& relatorios)
{
    const auto primeiro = Encadear(relatorios);
    if (!primeiro) return {};
    return report::pdfEmBytes(report::gerar(*primeiro));
}
