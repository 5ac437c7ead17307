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

QString raw(const QByteArray &b)
{
    return QString::fromLatin1(b);
}

const QByteArray kDeclaracaoUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

bool declaraUTF8(const QByteArray &x)
{
    const QByteArray inicio = x.left(50).toLower();
    const qsizetype e = inicio.indexOf("encoding");
    return e >= 0 && inicio.indexOf("utf-8", e) > e;
}

QString conteudo(const QByteArray &x, const char *tag)
{
    const QByteArray abre = QByteArray("<") + tag + ">";
    const QByteArray fecha = QByteArray("</") + tag + ">";
    const qsizetype a = x.indexOf(abre);
    const qsizetype f = a < 0 ? -1 : x.indexOf(fecha, a);
    return f < 0 ? QString() : QString::fromUtf8(x.mid(a + abre.size(), f - a - abre.size())).trimmed();
}

} // namespace

// ---------------------------------------------------------------------------------------------------

Conhecimento::Conhecimento(RIDOzCTe &AOwner) : FOwner(AOwner), FCTe(std::make_unique<cte::TCTe>()) {}
Conhecimento::~Conhecimento() = default;

QString Conhecimento::NumID() const
{
    return VIRaUtil::OnlyNumber(FCTe->infCTe.Id).trimmed();
}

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

QString Conhecimento::ElementoDocumento() const
{
    switch (FCTe->ide.modelo) {
    case 67: return QStringLiteral("CTeOS");
    case 64: return QStringLiteral("GTVe");
    default: return QStringLiteral("CTe");
    }
}

void Conhecimento::SetXMLOriginal(const QByteArray &AXML)
{
    FXMLOriginal = declaraUTF8(AXML) ? AXML : kDeclaracaoUTF8 + AXML;
    // an empty signature template is not a signature: such a document is signed before it goes
    if (XmlTemAssinaturaPreenchida(FXMLOriginal))
        FXMLAssinado = FXMLOriginal;
    else
        FXMLAssinado.clear();
}

const QByteArray &Conhecimento::XMLAssinado()
{
    if (FXMLAssinado.isEmpty())
        Assinar();
    return FXMLAssinado;
}

void Conhecimento::RecusarSeProtegido(const QString &AOperacao) const
{
    if (FProtegido)
        throw ERIDOzCTeException(QStringLiteral("O CT-e ") + NumID() + QStringLiteral(" foi carregado com o protocolo de autorização: ")
                                 + AOperacao + QStringLiteral(" mudaria o documento autorizado."));
}

QByteArray Conhecimento::GerarXML()
{
    RecusarSeProtegido(QStringLiteral("gerar o XML novamente"));
    TConfiguracoesCTe &c = FOwner.Configuracoes();
    const QString idAntes = FCTe->infCTe.Id;
    cte::TCTeW w(FCTe.get());
    w.Gerador().Opcoes().FormatoAlerta = c.Geral().FormatoAlerta();
    w.Gerador().Opcoes().RetirarAcentos = c.Geral().RetirarAcentos;
    w.Gerador().Opcoes().RetirarEspacos = c.Geral().RetirarEspacos;
    w.Gerador().Opcoes().IdentarXML = c.Geral().IdentarXML;
    w.Opcoes().NormatizarMunicipios = c.Arquivos().NormatizarMunicipios;
    w.Opcoes().PathArquivoMunicipios = c.Arquivos().PathArquivoMunicipios;
    // the component's own zone: the process-wide one may belong to another instance
    w.TimeZoneConf() = c.WebServices().TimeZoneConf();
    w.IdCSRT = c.RespTec().IdCSRT;
    w.CSRT = c.RespTec().CSRT;
    w.GerarXml();
    SetXMLOriginal(w.Gerador().ArquivoFormatoXML().toUtf8());
    if (!NomeArq.isEmpty() && idAntes != FCTe->infCTe.Id)
        NomeArq = CalcularNomeArquivoCompleto(QString(), QFileInfo(NomeArq).path());
    Alertas = w.Gerador().ListaDeAlertas().join(QStringLiteral("\r\n"));
    return FXMLOriginal;
}

void Conhecimento::Assinar()
{
    RecusarSeProtegido(QStringLiteral("assinar novamente"));
    TConfiguracoesCTe &c = FOwner.Configuracoes();
    if (!FOwner.SSL().AntesDeAssinar())
        FOwner.SSL().ValidarCNPJCertificado(FCTe->Emit.CNPJ);
    // a document signed before is signed again from its object
    FCTe->signature.Clear();
    FCTe->infCTeSupl.qrCodCTe.clear();
    const QByteArray xml = GerarXML();
    QByteArray assinado =
        FOwner.SSL().Assinar(AnsiString(xml), ElementoDocumento(), QStringLiteral("infCte")).bytes();
    FCTe->signature.URI = QLatin1Char('#') + FCTe->infCTe.Id;
    FCTe->signature.DigestValue = conteudo(assinado, "DigestValue");
    FCTe->signature.SignatureValue = conteudo(assinado, "SignatureValue");
    FCTe->signature.X509Certificate = conteudo(assinado, "X509Certificate");

    const cte::TIde &ide = FCTe->ide;
    FCTe->infCTeSupl.qrCodCTe = FOwner.GetURLQRCode(ide.cUF, ide.tpAmb, ide.tpEmis, FCTe->infCTe.Id, ide.modelo);
    // Into the signed bytes: writing the document again could move a byte of infCte.
    QString qr = FCTe->infCTeSupl.qrCodCTe;
    qr.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    const QByteArray grupo = "<infCTeSupl><qrCodCTe><![CDATA[" + qr.toUtf8() + "]]></qrCodCTe></infCTeSupl>";
    assinado = InserirGrupoSuplementar(assinado, "infCte", "infCTeSupl", grupo);
    FXMLOriginal = assinado;
    FXMLAssinado = assinado;
    if (c.Arquivos().Salvar && !c.Arquivos().SalvarApenasCTeProcessados)
        FOwner.Gravar(NomeArq.isEmpty() ? CalcularNomeArquivoCompleto() : NomeArq, raw(FXMLAssinado));
}

void Conhecimento::FalharValidacao(const QString &AInicio, const QString &AErro)
{
    ErroValidacao = AInicio + QString::number(FCTe->ide.nCT) + QStringLiteral("\r\n") + Alertas;
    ErroValidacaoCompleto = ErroValidacao + QStringLiteral("\r\n") + AErro;
    throw ERIDOzCTeException(FOwner.Configuracoes().Geral().ExibirErroSchema ? ErroValidacaoCompleto
                                                                             : ErroValidacao);
}

void Conhecimento::Validar()
{
    const QByteArray xml = FXMLAssinado.isEmpty() ? FXMLOriginal : FXMLAssinado;
    const cte::TIde &ide = FCTe->ide;
    const double versao = FCTe->infCTe.versao;
    const TLayOutCTe lay = ide.modelo == 67 ? LayCTeRecepcaoOS : ide.modelo == 64 ? LayCTeRecepcaoGTVe : LayCTeRecepcao;
    const QString nome = ElementoDocumento();
    const QByteArray el = ExtrairElemento(xml, nome.toLatin1());
    if (el.isEmpty())
        FalharValidacao(QStringLiteral("Falha na validação dos dados do Conhecimento: "),
                        nome + QStringLiteral(" não encontrada no XML"));

    const bool comModal = (ide.tpCTe == tcNormal || ide.tpCTe == tcSubstituto)
        && (ide.modelo == 57 || (ide.modelo == 67 && ide.modal == mdRodoviario && ide.tpServ != tsTranspValores));
    QString erro;
    if (comModal) {
        const QString texto = QString::fromUtf8(el);
        const QByteArray modal = ctearquivo::BlocoModal(texto);
        if (modal.isEmpty()
            || !FOwner.SSL().Validar(AnsiString(kDeclaracaoUTF8 + modal), FOwner.GerarNomeArqSchemaModal(texto, versao),
                                     erro))
            FalharValidacao(QStringLiteral("Falha na validação do Modal do Conhecimento: "),
                            modal.isEmpty() ? QStringLiteral("infModal não encontrado no XML") : erro);
    }
    if (!FOwner.SSL().Validar(AnsiString(el), FOwner.GerarNomeArqSchema(lay, versao), erro))
        FalharValidacao(QStringLiteral("Falha na validação dos dados do Conhecimento: "), erro);
}

bool Conhecimento::VerificarAssinatura()
{
    const QByteArray xml = XMLAssinado();
    const QString nome = ElementoDocumento();
    const QByteArray el = ExtrairElemento(xml, nome.toLatin1());
    QString erro;
    bool ok = false;
    if (el.isEmpty())
        erro = nome + QStringLiteral(" não encontrada no XML");
    else
        ok = FOwner.SSL().VerificarAssinatura(AnsiString(el), erro, QStringLiteral("infCte"));
    if (!ok)
        ErroValidacao = QStringLiteral("Falha na validação da assinatura do Conhecimento: ")
            + QString::number(FCTe->ide.nCT) + QStringLiteral("\r\n") + erro;
    return ok;
}

bool Conhecimento::LerXML(const QByteArray &AXML)
{
    cte::TCTeR leitor(FCTe.get());
    if (!leitor.LerXml(AXML)) {
        ErroValidacao = leitor.Erro();
        return false;
    }
    SetXMLOriginal(AXML);
    FProtegido = !FCTe->procCTe.nProt.trimmed().isEmpty();
    return true;
}

QString Conhecimento::CalcularNomeArquivo() const
{
    const QString id = NumID();
    if (id.isEmpty())
        throw ERIDOzCTeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
    return id + QStringLiteral("-cte.xml");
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

QString Conhecimento::CalcularNomeArquivoCompleto(QString NomeArquivo, QString PathArquivo)
{
    if (NomeArquivo.isEmpty())
        NomeArquivo = CalcularNomeArquivo();
    if (NomeArquivo.contains(QLatin1Char('/')))
        return NomeArquivo;
    if (PathArquivo.isEmpty())
        PathArquivo = CalcularPathArquivo();
    else if (!PathArquivo.endsWith(QLatin1Char('/')))
        PathArquivo += QLatin1Char('/');
    return PathArquivo + NomeArquivo;
}

bool Conhecimento::GravarXML(const QString &NomeArquivo, const QString &PathArquivo)
{
    if (FXMLOriginal.isEmpty())
        GerarXML();
    NomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    return FOwner.Gravar(NomeArq, raw(FXMLOriginal));
}

bool Conhecimento::GravarStream(QIODevice &AStream)
{
    if (FXMLOriginal.isEmpty())
        GerarXML();
    if (auto *f = qobject_cast<QFile *>(&AStream))
        f->resize(0);
    AStream.seek(0);
    AStream.write(FXMLOriginal);
    return true;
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
    const QByteArray assinado = FXMLAssinado.isEmpty() ? FXMLOriginal : FXMLAssinado;
    const QString digest = conteudo(assinado, "DigestValue");
    const QString digVal = conteudo(AProtCTe, "digVal");
    if (conteudo(AProtCTe, "chCTe") != NumID() || digest.isEmpty() || digVal != digest)
        return false;
    TProcCTe &p = FCTe->procCTe;
    bool ok = false;
    p.tpAmb = StrToTpAmb(ok, conteudo(AProtCTe, "tpAmb"));
    p.verAplic = conteudo(AProtCTe, "verAplic");
    p.chCTe = conteudo(AProtCTe, "chCTe");
    p.nProt = conteudo(AProtCTe, "nProt");
    p.digVal = digVal;
    p.cStat = conteudo(AProtCTe, "cStat").toInt();
    p.xMotivo = conteudo(AProtCTe, "xMotivo");
    if (!RIDOzCTe::cStatProcessado(p.cStat))
        return true;
    TFormaEnvelope forma;
    const QString el = ElementoDocumento();
    forma.Documento = el.toLatin1();
    forma.Envelope = el == QLatin1String("CTeOS") ? "cteOSProc" : el == QLatin1String("GTVe") ? "GTVeProc" : "cteProc";
    forma.Versao = QString::number(FCTe->infCTe.versao > 0 ? FCTe->infCTe.versao : 4.0, 'f', 2);
    forma.NameSpace = FOwner.GetNameSpaceURI();
    FXMLOriginal = MontarEnvelopeDFe(forma, assinado, AProtCTe);
    FXMLAssinado = FXMLOriginal;
    FProtegido = true;
    return true;
}

void Conhecimento::EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem,
                               bool EnviaPDF, const QStringList &sCC, const QStringList &Anexos,
                               const QStringList &sReplyTo)
{
    if (!FOwner.MAIL)
        throw ERIDOzCTeException(QStringLiteral("Componente VIRaMail não associado"));
    QStringList anexos = Anexos;
    if (FXMLOriginal.isEmpty())
        GerarXML();
    const QByteArray xml = FXMLOriginal;
    if (EnviaPDF && FOwner.DACTE()) {
        FOwner.DACTE()->ImprimirDACTePDF(this);
        QString pasta = FOwner.DACTE()->PathPDF;
        if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')))
            pasta += QLatin1Char('/');
        anexos.append(pasta + NumID() + QStringLiteral("-cte.pdf"));
    }
    FOwner.EnviarEmail(sPara, sAssunto, sMensagem, sCC, anexos, &xml, NumID() + QStringLiteral("-cte.xml"), sReplyTo);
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

TConhecimentos::TConhecimentos(RIDOzCTe &AOwner) : FOwner(AOwner) {}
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

Conhecimento &TConhecimentos::Add()
{
    FItens.push_back(std::make_unique<Conhecimento>(FOwner));
    Preparar(*FItens.back());
    return *FItens.back();
}

Conhecimento &TConhecimentos::Insert(int Index)
{
    auto it = FItens.insert(FItens.begin() + Index, std::make_unique<Conhecimento>(FOwner));
    Preparar(**it);
    return **it;
}

Conhecimento *TConhecimentos::PorChave(const QString &AChave)
{
    const QString k = VIRaUtil::OnlyNumber(AChave);
    for (auto &c : FItens)
        if (!k.isEmpty() && c->NumID() == k)
            return c.get();
    return nullptr;
}

void TConhecimentos::Assinar()
{
    for (auto &c : FItens)
        c->Assinar();
}

void TConhecimentos::Validar()
{
    for (auto &c : FItens)
        c->Validar();
}

bool TConhecimentos::VerificarAssinatura(QString &Erros)
{
    Erros.clear();
    if (FItens.empty()) {
        Erros = QStringLiteral("Nenhum CTe carregado");
        return false;
    }
    bool ok = true;
    for (auto &c : FItens)
        if (!c->VerificarAssinatura()) {
            ok = false;
            Erros += c->ErroValidacao + QStringLiteral("\r\n");
        }
    return ok;
}

bool TConhecimentos::LoadFromString(const QByteArray &AXMLString, bool AGerarCTe)
{
    if (TemDeclaracaoDtd(AXMLString))
        throw ERIDOzCTeException(kMensagemDoctypeXml);
    // Each document ends at the close of its own outer element: a CT-e OS beside a CT-e, or a bare
    // CT-e beside an envelope, are two documents, neither glued to the other nor dropped.
    static const QList<TElementoExterno> tipos = {
        {"<CTe", "</CTe>", "</CTe>"},           {"<CTeOS", "</CTeOS>", "</CTeOS>"},
        {"<GTVe", "</GTVe>", "</GTVe>"},        {"<cteProc", "</cteProc>", "</CTe>"},
        {"<procCTe", "</procCTe>", "</CTe>"},   {"<cteOSProc", "</cteOSProc>", "</CTeOS>"},
        {"<procCTeOS", "</procCTeOS>", "</CTeOS>"}, {"<GTVeProc", "</GTVeProc>", "</GTVe>"},
        {"<procGTVe", "</procGTVe>", "</GTVe>"}};
    const int antes = Count();
    for (const QByteArray &doc : CortarDocumentos(AXMLString, tipos)) {
        Conhecimento &c = *FItens.emplace_back(std::make_unique<Conhecimento>(FOwner));
        if (!c.LerXML(doc)) {
            const QString erro = c.ErroValidacao;
            FItens.pop_back();
            throw ERIDOzCTeException(QStringLiteral("Falha ao ler o CT-e: ") + erro);
        }
        if (AGerarCTe)
            c.GerarXML();
    }
    return Count() > antes;
}

bool TConhecimentos::LoadFromStream(QIODevice &AStream, bool AGerarCTe)
{
    AStream.seek(0);
    return LoadFromString(AStream.readAll(), AGerarCTe);
}

bool TConhecimentos::LoadFromFile(const QString &CaminhoArquivo, bool AGerarCTe)
{
    const QByteArray x = LerArquivoFiscal(CaminhoArquivo, ctearquivo::TamanhoMaximoArquivo(),
                                          QStringLiteral("CTe/TamanhoMaximoArquivo"));
    const int antes = Count();
    const bool ok = LoadFromString(x, AGerarCTe);
    if (ok)
        for (int i = antes; i < Count(); ++i)
            Items(i).NomeArq = CaminhoArquivo;
    return ok;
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
