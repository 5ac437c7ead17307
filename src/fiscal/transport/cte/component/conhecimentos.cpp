#include "fiscal/transport/cte/component/conhecimentos.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/envelopedfe.h"
#include "fiscal/framework/xmlseguro.h"
#include "fiscal/transport/cte/component/vira_cte.h"
#include "fiscal/transport/cte/tool/ctearquivo.h"
#include "fiscal/transport/cte/xml/pctecter.h"
#include "fiscal/transport/cte/xml/pctectew.h"
#include "platform/virautil.h"

#include <QFile>
#include <QFileInfo>

namespace {

const TDeclaracaoDocumento kDocumento{QStringLiteral("CT-e"), QStringLiteral("Conhecimento"), QStringLiteral("-cte"),
                                      "infCte", "infCTeSupl", "qrCodCTe"};

// A CT-e OS beside a CT-e, or a bare CT-e beside an envelope, are two documents, neither glued to the
// other nor dropped.
const TDeclaracaoLista kLista{{{"<CTe", "</CTe>", "</CTe>"},
                               {"<CTeOS", "</CTeOS>", "</CTeOS>"},
                               {"<GTVe", "</GTVe>", "</GTVe>"},
                               {"<cteProc", "</cteProc>", "</CTe>"},
                               {"<procCTe", "</procCTe>", "</CTe>"},
                               {"<cteOSProc", "</cteOSProc>", "</CTeOS>"},
                               {"<procCTeOS", "</procCTeOS>", "</CTeOS>"},
                               {"<GTVeProc", "</GTVeProc>", "</GTVe>"},
                               {"<procGTVe", "</procGTVe>", "</GTVe>"}},
                              QStringLiteral("Nenhum CTe carregado"),
                              QStringLiteral("Falha ao ler o CT-e: "),
                              QStringLiteral("CTe/TamanhoMaximoArquivo"),
                              &ctearquivo::TamanhoMaximoArquivo,
                              true};

} // namespace

// ---------------------------------------------------------------------------------------------------

Conhecimento::Conhecimento(RIDOzCTe &AOwner)
    : TDocumentoDFe(AOwner, kDocumento), FOwner(AOwner), FCTe(std::make_unique<cte::TCTe>())
{
}
Conhecimento::~Conhecimento() = default;

bool Conhecimento::Confirmado() const
{
    return RIDOzCTe::cStatConfirmado(cStat());
}

bool Conhecimento::Processado() const
{
    return RIDOzCTe::cStatProcessado(cStat());
}

bool Conhecimento::Cancelado() const
{
    return RIDOzCTe::cStatCancelado(cStat());
}

void Conhecimento::LancarExcecao(const QString &AMensagem) const
{
    throw ERIDOzCTeException(AMensagem);
}

QString Conhecimento::ElementoDocumento() const
{
    switch (FCTe->ide.modelo) {
    case 67: return QStringLiteral("CTeOS");
    case 64: return QStringLiteral("GTVe");
    default: return QStringLiteral("CTe");
    }
}

QByteArray Conhecimento::GerarXML()
{
    RecusarSeProtegido(QStringLiteral("gerar o XML novamente"));
    const QString idAntes = FCTe->infCTe.Id;
    cte::TCTeW w(FCTe.get());
    return GerarCom(w, FOwner.Configuracoes(), idAntes);
}

QString Conhecimento::GerarQRCode()
{
    const cte::TIde &ide = FCTe->ide;
    FCTe->infCTeSupl.qrCodCTe = FOwner.GetURLQRCode(ide.cUF, ide.tpAmb, ide.tpEmis, FCTe->infCTe.Id, ide.modelo);
    return FCTe->infCTeSupl.qrCodCTe;
}

bool Conhecimento::SalvarAoAssinar()
{
    TConfiguracoesCTe &c = FOwner.Configuracoes();
    return c.Arquivos().Salvar && !c.Arquivos().SalvarApenasCTeProcessados;
}

bool Conhecimento::ValidaModal() const
{
    const cte::TIde &ide = FCTe->ide;
    return (ide.tpCTe == tcNormal || ide.tpCTe == tcSubstituto)
        && (ide.modelo == 57 || (ide.modelo == 67 && ide.modal == mdRodoviario && ide.tpServ != tsTranspValores));
}

QByteArray Conhecimento::BlocoModal(const QString &ADocumento) const
{
    return ctearquivo::BlocoModal(ADocumento);
}

QString Conhecimento::SchemaModal(const QString &ADocumento)
{
    return FOwner.GerarNomeArqSchemaModal(ADocumento, FCTe->infCTe.versao);
}

QString Conhecimento::SchemaDocumento()
{
    const int modelo = FCTe->ide.modelo;
    const TLayOutCTe lay = modelo == 67 ? LayCTeRecepcaoOS : modelo == 64 ? LayCTeRecepcaoGTVe : LayCTeRecepcao;
    return FOwner.GerarNomeArqSchema(lay, FCTe->infCTe.versao);
}

bool Conhecimento::TemImpressao() const
{
    return FOwner.DACTE() != nullptr;
}

QString Conhecimento::PastaPDF() const
{
    return FOwner.DACTE()->PathPDF;
}

bool Conhecimento::LerXML(const QByteArray &AXML)
{
    cte::TCTeR leitor(FCTe.get());
    if (!leitor.LerXml(AXML)) {
        ErroValidacao = leitor.Erro();
        return false;
    }
    Lido(AXML, FCTe->procCTe.nProt);
    return true;
}

QString Conhecimento::CalcularPathArquivo()
{
    TConfiguracoesCTe &c = FOwner.Configuracoes();
    const TDateTime data = c.Arquivos().EmissaoPathCTe ? FCTe->ide.dhEmi : TDateTime::now();
    QString p = c.Arquivos().GetPathCTe(data, FCTe->Emit.CNPJ, FCTe->Emit.IE, 0);
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

bool Conhecimento::ValidarConcatChave() const
{
    const cte::TCTe &c = *FCTe;
    const QString id = c.infCTe.Id;
    const auto num = [](qint64 v, int n) { return QStringLiteral("%1").arg(v, n, 10, QLatin1Char('0')); };
    const QString cnpj = (VIRaUtil::OnlyNumber(c.Emit.CNPJ) + QStringLiteral("00000000000000")).left(14);
    const struct {
        int pos, tam;
        QString valor;
    } partes[] = {
        {4, 2, num(c.ide.cUF, 2)},
        {6, 2, num(c.ide.dhEmi.year(), 4).right(2)},
        {8, 2, num(c.ide.dhEmi.month(), 2)},
        {10, 14, cnpj},
        {24, 2, QString::number(c.ide.modelo)},
        {26, 3, num(c.ide.serie, 3)},
        {29, 9, num(c.ide.nCT, 9)},
        {38, 1, TpEmisToStr(c.ide.tpEmis)},
        {39, 8, num(c.ide.cCT, 8)},
    };
    for (const auto &p : partes)
        if (id.mid(p.pos - 1, p.tam) != p.valor)
            return false;
    return true;
}

bool Conhecimento::AnexarProtocolo(const QByteArray &AProtCTe)
{
    const QByteArray assinado = AssinadoDoProtocolo(AProtCTe, "chCTe");
    if (assinado.isEmpty())
        return false;
    TProcCTe &p = FCTe->procCTe;
    bool ok = false;
    p.tpAmb = StrToTpAmb(ok, ConteudoDaTag(AProtCTe, "tpAmb"));
    p.verAplic = ConteudoDaTag(AProtCTe, "verAplic");
    p.chCTe = ConteudoDaTag(AProtCTe, "chCTe");
    p.nProt = ConteudoDaTag(AProtCTe, "nProt");
    p.digVal = ConteudoDaTag(AProtCTe, "digVal");
    p.cStat = ConteudoDaTag(AProtCTe, "cStat").toInt();
    p.xMotivo = ConteudoDaTag(AProtCTe, "xMotivo");
    if (!RIDOzCTe::cStatProcessado(p.cStat))
        return true;
    TFormaEnvelope forma;
    const QString el = ElementoDocumento();
    forma.Documento = el.toLatin1();
    forma.Envelope = el == QLatin1String("CTeOS") ? "cteOSProc" : el == QLatin1String("GTVe") ? "GTVeProc" : "cteProc";
    forma.Versao = QString::number(FCTe->infCTe.versao > 0 ? FCTe->infCTe.versao : 4.0, 'f', 2);
    Autorizar(forma, assinado, AProtCTe);
    return true;
}

void Conhecimento::Imprimir()
{
    if (!FOwner.DACTE())
        throw ERIDOzCTeException(QStringLiteral("Componente DACTE não associado."));
    FOwner.DACTE()->ImprimirDACTe(this);
}

void Conhecimento::ImprimirPDF()
{
    if (!FOwner.DACTE())
        throw ERIDOzCTeException(QStringLiteral("Componente DACTE não associado."));
    FOwner.DACTE()->ImprimirDACTePDF(this);
}

// ---------------------------------------------------------------------------------------------------

TConhecimentos::TConhecimentos(RIDOzCTe &AOwner) : TListaDFe(AOwner, kLista) {}
TConhecimentos::~TConhecimentos() = default;

void TConhecimentos::Preparar(Conhecimento &C)
{
    TConfiguracoesCTe &c = FOwner.Configuracoes();
    cte::TCTe &d = C.CTe();
    d.ide.modelo = c.Geral().ModeloDFCodigo();
    d.infCTe.versao = VersaoCTeToDbl(c.Geral().VersaoDF);
    d.ide.tpCTe = tcNormal;
    d.ide.verProc = QStringLiteral("VIRaCTe");
    d.ide.tpAmb = c.WebServices().Ambiente();
    d.ide.tpEmis = c.Geral().FormaEmissao();
    d.ide.indGlobalizado = tiNao;
    d.infCTeNorm.infCteSub.indAlteraToma = tiNao;
    if (FOwner.DACTE())
        d.ide.tpImp = FOwner.DACTE()->TipoDACTE;
}

bool TConhecimentos::LoadFromStream(QIODevice &AStream, bool AGerarCTe)
{
    AStream.seek(0);
    return LoadFromString(AStream.readAll(), AGerarCTe);
}

bool TConhecimentos::GravarXML(const QString &PathNomeArquivo)
{
    const QFileInfo info(PathNomeArquivo);
    const QString nome = PathNomeArquivo.isEmpty() ? QString() : info.fileName();
    const QString pasta = PathNomeArquivo.contains(QLatin1Char('/')) ? info.path() : QString();
    bool ok = true;
    for (auto &c : FItens) {
        if (!ok)
            break;
        ok = c->GravarXML(nome, pasta);
    }
    return ok;
}

void TConhecimentos::VerificarDACTE() const
{
    if (!FOwner.DACTE())
        throw ERIDOzCTeException(QStringLiteral("Componente DACTE não associado."));
}

void TConhecimentos::Imprimir()
{
    VerificarDACTE();
    FOwner.DACTE()->ImprimirDACTe(nullptr);
}

void TConhecimentos::ImprimirPDF()
{
    VerificarDACTE();
    FOwner.DACTE()->ImprimirDACTePDF(nullptr);
}

void TConhecimentos::ImprimirPDF(QIODevice &AStream)
{
    VerificarDACTE();
    FOwner.DACTE()->ImprimirDACTePDF(AStream, nullptr);
}
