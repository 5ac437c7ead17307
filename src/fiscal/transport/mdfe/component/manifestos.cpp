#include "fiscal/transport/mdfe/component/manifestos.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/envelopedfe.h"
#include "fiscal/framework/xmlseguro.h"
#include "fiscal/transport/mdfe/component/mdfetexto.h"
#include "fiscal/transport/mdfe/component/vira_mdfe.h"
#include "fiscal/transport/mdfe/tool/mdfearquivo.h"
#include "fiscal/transport/mdfe/xml/pmdfemdfer.h"
#include "fiscal/transport/mdfe/xml/pmdfemdfew.h"
#include "platform/virautil.h"

#include <QFile>
#include <QFileInfo>

using namespace mdfe;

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

} // namespace

// ---------------------------------------------------------------------------------------------------

Manifesto::Manifesto(RIDOzMDFe &AOwner) : FOwner(AOwner), FMDFe(std::make_unique<TMDFe>()) {}
Manifesto::~Manifesto() = default;

QString Manifesto::NumID() const
{
    return VIRaUtil::OnlyNumber(FMDFe->infMDFe.Id).trimmed();
}

bool Manifesto::Confirmado() const
{
    return RIDOzMDFe::cStatConfirmado(cStat());
}

bool Manifesto::Processado() const
{
    return RIDOzMDFe::cStatProcessado(cStat());
}

void Manifesto::SetXMLOriginal(const QByteArray &AXML)
{
    FXMLOriginal = declaraUTF8(AXML) ? AXML : kDeclaracaoUTF8 + AXML;
    // an empty signature template is not a signature: such a document is signed before it goes
    if (XmlTemAssinaturaPreenchida(FXMLOriginal))
        FXMLAssinado = FXMLOriginal;
    else
        FXMLAssinado.clear();
}

const QByteArray &Manifesto::XMLAssinado()
{
    if (FXMLAssinado.isEmpty())
        Assinar();
    return FXMLAssinado;
}

void Manifesto::RecusarSeProtegido(const QString &AOperacao) const
{
    if (FProtegido)
        throw ERIDOzMDFeException(QStringLiteral("O MDF-e ") + NumID()
                                  + QStringLiteral(" foi carregado com o protocolo de autorização: ") + AOperacao
                                  + QStringLiteral(" mudaria o documento autorizado."));
}

QByteArray Manifesto::GerarXML()
{
    RecusarSeProtegido(QStringLiteral("gerar o XML novamente"));
    TConfiguracoesMDFe &c = FOwner.Configuracoes();
    const QString idAntes = FMDFe->infMDFe.Id;
    TMDFeW w(FMDFe.get());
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
    if (!NomeArq.isEmpty() && idAntes != FMDFe->infMDFe.Id)
        NomeArq = CalcularNomeArquivoCompleto(QString(), QFileInfo(NomeArq).path());
    Alertas = w.Gerador().ListaDeAlertas().join(QStringLiteral("\r\n"));
    return FXMLOriginal;
}

void Manifesto::Assinar()
{
    RecusarSeProtegido(QStringLiteral("assinar novamente"));
    TConfiguracoesMDFe &c = FOwner.Configuracoes();
    if (!FOwner.SSL().AntesDeAssinar())
        FOwner.SSL().ValidarCNPJCertificado(FMDFe->Emit.CNPJCPF);
    // a manifest signed before is signed again from its object
    FMDFe->signature.Clear();
    FMDFe->infMDFeSupl.qrCodMDFe.clear();
    const QByteArray xml = GerarXML();
    QByteArray assinado = FOwner.SSL().Assinar(AnsiString(xml), QStringLiteral("MDFe"), QStringLiteral("infMDFe")).bytes();
    FMDFe->signature.URI = QLatin1Char('#') + FMDFe->infMDFe.Id;
    FMDFe->signature.DigestValue = mdfetexto::Conteudo(assinado, "DigestValue");
    FMDFe->signature.SignatureValue = mdfetexto::Conteudo(assinado, "SignatureValue");
    FMDFe->signature.X509Certificate = mdfetexto::Conteudo(assinado, "X509Certificate");

    const TIde &ide = FMDFe->Ide;
    FMDFe->infMDFeSupl.qrCodMDFe =
        FOwner.GetURLQRCode(ide.cUF, ide.tpAmb, ide.tpEmis, FMDFe->infMDFe.Id, FMDFe->infMDFe.versao);
    // Into the signed bytes: writing the manifest again from its fields could move a byte of infMDFe.
    QString qr = FMDFe->infMDFeSupl.qrCodMDFe;
    qr.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    const QByteArray grupo = "<infMDFeSupl><qrCodMDFe><![CDATA[" + qr.toUtf8() + "]]></qrCodMDFe></infMDFeSupl>";
    assinado = InserirGrupoSuplementar(assinado, "infMDFe", "infMDFeSupl", grupo);
    FXMLOriginal = assinado;
    FXMLAssinado = assinado;
    if (c.Arquivos().Salvar && !c.Arquivos().SalvarApenasMDFeProcessados)
        FOwner.Gravar(NomeArq.isEmpty() ? CalcularNomeArquivoCompleto() : NomeArq, raw(FXMLAssinado));
}

void Manifesto::FalharValidacao(const QString &AInicio, const QString &AErro)
{
    ErroValidacao = AInicio + QString::number(FMDFe->Ide.nMDF) + QStringLiteral("\r\n") + Alertas;
    ErroValidacaoCompleto = ErroValidacao + QStringLiteral("\r\n") + AErro;
    throw ERIDOzMDFeException(FOwner.Configuracoes().Geral().ExibirErroSchema ? ErroValidacaoCompleto
                                                                              : ErroValidacao);
}

void Manifesto::Validar()
{
    const QByteArray xml = FXMLAssinado.isEmpty() ? FXMLOriginal : FXMLAssinado;
    const double versao = FMDFe->infMDFe.versao;
    const QByteArray el = ExtrairElemento(xml, "MDFe");
    if (el.isEmpty())
        FalharValidacao(QStringLiteral("Falha na validação dos dados do Manifesto: "),
                        QStringLiteral("MDFe não encontrada no XML"));
    const QString texto = QString::fromUtf8(el);
    const QByteArray modal = mdfearquivo::BlocoModal(texto);
    QString erro;
    if (modal.isEmpty()
        || !FOwner.SSL().Validar(AnsiString(kDeclaracaoUTF8 + modal), FOwner.GerarNomeArqSchemaModal(texto, versao),
                                 erro))
        FalharValidacao(QStringLiteral("Falha na validação do Modal do Manifesto: "),
                        modal.isEmpty() ? QStringLiteral("infModal não encontrado no XML") : erro);
    if (!FOwner.SSL().Validar(AnsiString(el), FOwner.GerarNomeArqSchema(LayMDFeRecepcao, versao), erro))
        FalharValidacao(QStringLiteral("Falha na validação dos dados do Manifesto: "), erro);
}

bool Manifesto::VerificarAssinatura()
{
    const QByteArray xml = XMLAssinado();
    const QByteArray el = ExtrairElemento(xml, "MDFe");
    QString erro;
    bool ok = false;
    if (el.isEmpty())
        erro = QStringLiteral("MDFe não encontrada no XML");
    else
        ok = FOwner.SSL().VerificarAssinatura(AnsiString(el), erro, QStringLiteral("infMDFe"));
    if (!ok)
        ErroValidacao = QStringLiteral("Falha na validação da assinatura do Manifesto: ")
            + QString::number(FMDFe->Ide.nMDF) + QStringLiteral("\r\n") + erro;
    return ok;
}

bool Manifesto::LerXML(const QByteArray &AXML)
{
    TMDFeR leitor(FMDFe.get());
    if (!leitor.LerXml(AXML)) {
        ErroValidacao = leitor.Erro();
        return false;
    }
    SetXMLOriginal(AXML);
    FProtegido = !FMDFe->procMDFe.nProt.trimmed().isEmpty();
    return true;
}

QString Manifesto::CalcularNomeArquivo() const
{
    const QString id = NumID();
    if (id.isEmpty())
        throw ERIDOzMDFeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
    return id + QStringLiteral("-mdfe.xml");
}

QString Manifesto::CalcularPathArquivo()
{
    TConfiguracoesMDFe &c = FOwner.Configuracoes();
    const TDateTime data = c.Arquivos().EmissaoPathMDFe ? FMDFe->Ide.dhEmi : TDateTime::now();
    QString p = c.Arquivos().GetPathMDFe(data, FMDFe->Emit.CNPJCPF, FMDFe->Emit.IE);
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

QString Manifesto::CalcularNomeArquivoCompleto(QString NomeArquivo, QString PathArquivo)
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

bool Manifesto::GravarXML(const QString &NomeArquivo, const QString &PathArquivo)
{
    if (FXMLOriginal.isEmpty())
        GerarXML();
    NomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    return FOwner.Gravar(NomeArq, raw(FXMLOriginal));
}

bool Manifesto::GravarStream(QIODevice &AStream)
{
    if (FXMLOriginal.isEmpty())
        GerarXML();
    if (auto *f = qobject_cast<QFile *>(&AStream))
        f->resize(0);
    AStream.seek(0);
    AStream.write(FXMLOriginal);
    return true;
}

bool Manifesto::AnexarProtocolo(const QByteArray &AProtMDFe)
{
    const QByteArray assinado = FXMLAssinado.isEmpty() ? FXMLOriginal : FXMLAssinado;
    const QString digest = mdfetexto::Conteudo(assinado, "DigestValue");
    const QString digVal = mdfetexto::Conteudo(AProtMDFe, "digVal");
    // the digest compared exactly: one differing in letter case is not this signature's
    if (mdfetexto::Conteudo(AProtMDFe, "chMDFe") != NumID() || digest.isEmpty() || digVal != digest)
        return false;
    TProcMDFe &p = FMDFe->procMDFe;
    bool ok = false;
    p.tpAmb = StrToTpAmb(ok, mdfetexto::Conteudo(AProtMDFe, "tpAmb"));
    p.verAplic = mdfetexto::Conteudo(AProtMDFe, "verAplic");
    p.chMDFe = mdfetexto::Conteudo(AProtMDFe, "chMDFe");
    p.nProt = mdfetexto::Conteudo(AProtMDFe, "nProt");
    p.digVal = digVal;
    p.cStat = mdfetexto::Conteudo(AProtMDFe, "cStat").toInt();
    p.xMotivo = mdfetexto::Conteudo(AProtMDFe, "xMotivo");
    p.XML_Prot = QString::fromUtf8(AProtMDFe);
    // a denial (301, 302) is kept in the values only: an envelope is the authorised manifest
    if (!RIDOzMDFe::cStatConfirmado(p.cStat))
        return true;
    TFormaEnvelope forma;
    forma.Documento = "MDFe";
    forma.Envelope = "mdfeProc";
    forma.Versao = QString::number(FMDFe->infMDFe.versao > 0 ? FMDFe->infMDFe.versao : 3.0, 'f', 2);
    forma.NameSpace = FOwner.GetNameSpaceURI();
    FXMLOriginal = MontarEnvelopeDFe(forma, assinado, AProtMDFe);
    FXMLAssinado = FXMLOriginal;
    FProtegido = true;
    return true;
}

void Manifesto::EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem,
                            bool EnviaPDF, const QStringList &sCC, const QStringList &Anexos,
                            const QStringList &sReplyTo)
{
    if (!FOwner.MAIL)
        throw ERIDOzMDFeException(QStringLiteral("Componente VIRaMail não associado"));
    QStringList anexos = Anexos;
    if (FXMLOriginal.isEmpty())
        GerarXML();
    const QByteArray xml = FXMLOriginal;
    if (EnviaPDF && FOwner.DAMDFE()) {
        FOwner.DAMDFE()->ImprimirDAMDFePDF(this);
        QString pasta = FOwner.DAMDFE()->PathPDF;
        if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')))
            pasta += QLatin1Char('/');
        anexos.append(pasta + NumID() + QStringLiteral("-mdfe.pdf"));
    }
    FOwner.EnviarEmail(sPara, sAssunto, sMensagem, sCC, anexos, &xml, NumID() + QStringLiteral("-mdfe.xml"),
                       sReplyTo);
}

void Manifesto::Imprimir()
{
    if (!FOwner.DAMDFE())
        throw ERIDOzMDFeException(QStringLiteral("Componente DAMDFE não associado."));
    FOwner.DAMDFE()->ImprimirDAMDFe(this);
}

void Manifesto::ImprimirPDF()
{
    if (!FOwner.DAMDFE())
        throw ERIDOzMDFeException(QStringLiteral("Componente DAMDFE não associado."));
    FOwner.DAMDFE()->ImprimirDAMDFePDF(this);
}

// ---------------------------------------------------------------------------------------------------

TManifestos::TManifestos(RIDOzMDFe &AOwner) : FOwner(AOwner) {}
TManifestos::~TManifestos() = default;

void TManifestos::Preparar(Manifesto &M)
{
    TConfiguracoesMDFe &c = FOwner.Configuracoes();
    TMDFe &d = M.MDFe();
    d.Ide.modelo = QStringLiteral("58");
    d.infMDFe.versao = VersaoMDFeToDbl(c.Geral().VersaoDF);
    d.Ide.verProc = QStringLiteral("VIRaMDFe");
    d.Ide.tpAmb = c.WebServices().Ambiente();
    d.Ide.tpEmis = c.Geral().FormaEmissao();
}

Manifesto &TManifestos::Add()
{
    FItens.push_back(std::make_unique<Manifesto>(FOwner));
    Preparar(*FItens.back());
    return *FItens.back();
}

Manifesto *TManifestos::PorChave(const QString &AChave)
{
    const QString k = VIRaUtil::OnlyNumber(AChave);
    for (auto &m : FItens)
        if (!k.isEmpty() && m->NumID() == k)
            return m.get();
    return nullptr;
}

void TManifestos::Assinar()
{
    for (auto &m : FItens)
        m->Assinar();
}

void TManifestos::Validar()
{
    for (auto &m : FItens)
        m->Validar();
}

bool TManifestos::VerificarAssinatura(QString &Erros)
{
    Erros.clear();
    if (FItens.empty()) {
        Erros = QStringLiteral("Nenhum MDFe carregado");
        return false;
    }
    bool ok = true;
    for (auto &m : FItens)
        if (!m->VerificarAssinatura()) {
            ok = false;
            Erros += m->ErroValidacao + QStringLiteral("\r\n");
        }
    return ok;
}

bool TManifestos::LoadFromString(const QByteArray &AXMLString, bool AGerarMDFe)
{
    if (TemDeclaracaoDtd(AXMLString))
        throw ERIDOzMDFeException(kMensagemDoctypeXml);
    static const QList<TElementoExterno> tipos = {
        {"<MDFe", "</MDFe>", "</MDFe>"}, {"<mdfeProc", "</mdfeProc>", "</MDFe>"}, {"<procMDFe", "</procMDFe>", "</MDFe>"}};
    for (const QByteArray &doc : CortarDocumentos(AXMLString, tipos)) {
        Manifesto &m = *FItens.emplace_back(std::make_unique<Manifesto>(FOwner));
        if (!m.LerXML(doc)) {
            const QString erro = m.ErroValidacao;
            FItens.pop_back();
            throw ERIDOzMDFeException(QStringLiteral("Falha ao ler o MDF-e: ") + erro);
        }
        if (AGerarMDFe)
            m.GerarXML();
    }
    // the list's count, not only what this text added: callers clear it first when they want that
    return Count() > 0;
}

bool TManifestos::LoadFromFile(const QString &CaminhoArquivo, bool AGerarMDFe)
{
    const QByteArray x = LerArquivoFiscal(CaminhoArquivo, mdfearquivo::TamanhoMaximoArquivo(),
                                          QStringLiteral("MDFe/TamanhoMaximoArquivo"));
    const int antes = Count();
    const bool ok = LoadFromString(x, AGerarMDFe);
    if (ok)
        for (int i = antes; i < Count(); ++i)
            Items(i).NomeArq = CaminhoArquivo;
    return ok;
}

void TManifestos::VerificarDAMDFE() const
{
    if (!FOwner.DAMDFE())
        throw ERIDOzMDFeException(QStringLiteral("Componente DAMDFE não associado."));
}

void TManifestos::Imprimir()
{
    VerificarDAMDFE();
    FOwner.DAMDFE()->ImprimirDAMDFe(nullptr);
}

void TManifestos::ImprimirPDF()
{
    VerificarDAMDFE();
    FOwner.DAMDFE()->ImprimirDAMDFePDF(nullptr);
}
