// TWebServices: the authorisation of the loaded documents through the send journal.
//
// A document goes out at most once per key while the authority may hold it: before sending, an
// open journal entry of the key (or of its number under another key) is resolved with the
// authority; after a lost answer, a duplicate (204) or a number held under another key (539) the
// key is consulted instead of being sent again.

#include "fiscal/nfe/component/nfewebservices.h"

#include "fiscal/nfe/component/inutilizacao.h"
#include "fiscal/nfe/component/nfeevento.h"
#include "fiscal/nfe/component/servicosdfe.h"
#include "fiscal/framework/component/enviodocumento.h"

#include "platform/virautil.h"
#include "fiscal/nfe/component/vira_nfe.h"

#include <QRegularExpression>

#include <list>

namespace {

TEntradaDiario entradaDe(NotaFiscal &n, const QString &lote)
{
    return EntradaDeEnvio(n.NumID(), lote, n.XMLAssinado(), n.NFe().Emit.CNPJCPF, n.NFe().Ide.modelo, n.NFe().Ide.serie,
                          n.NFe().Ide.nNF);
}

// The key a 539 answer names: "... [chNFe:3524...]".
QString chaveDoMotivo(const QString &motivo)
{
    static const QRegularExpression re(QStringLiteral("chNFe:\\s*(\\d{44})"));
    const QRegularExpressionMatch m = re.match(motivo);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

TWebServices::TWebServices(RIDOzNFe &AOwner) : FOwner(AOwner)
{
    FStatus = std::make_unique<TNFeStatusServico>(AOwner);
    FEnviar = std::make_unique<TNFeRecepcao>(AOwner, AOwner.NotasFiscais());
    FRetorno = std::make_unique<TNFeRetRecepcao>(AOwner, AOwner.NotasFiscais());
    FRecibo = std::make_unique<TNFeRecibo>(AOwner, AOwner.NotasFiscais());
    FConsulta = std::make_unique<TNFeConsulta>(AOwner, AOwner.NotasFiscais());
    FEnvEvento = std::make_unique<TNFeEnvEvento>(AOwner, AOwner.EventoNFe());
    FConsultaCadastro = std::make_unique<TNFeConsultaCadastro>(AOwner);
    FAdministrarCSCNFCe = std::make_unique<TAdministrarCSCNFCe>(AOwner);
    FDistribuicaoDFe = std::make_unique<TDistribuicaoDFe>(AOwner);
    FInutilizacao = std::make_unique<TNFeInutilizacao>(AOwner);
}

TWebServices::~TWebServices() = default;

bool TWebServices::Envia(qint64 ALote, bool ASincrono, bool AZipado)
{
    return Envia(QString::number(ALote), ASincrono, AZipado);
}

// What one send of the loaded notes carries from step to step: the services, the journal, the keys
// this instance holds for as long as the send lasts.
struct TWebServices::TEnvioLote {
    TNotasFiscais &notas;
    TDiarioEnvio &diario;
    TNFeRecepcao &envio;
    TNFeRetRecepcao &retorno;
    QString lote;
    std::list<TChaveTravada> travadas;
    // The batch's keys as the frame's request and refusal steps hold them: the notes not processed
    // yet, settled by one query of each; an unreadable answer is settled so too, and a 656 is a
    // rejection as any other.
    TChavesDoEnvio chaves;
};

// The send of the loaded notes, each key at most once while the authority may hold it: the keys
// locked, the journal's open entries settled first, the bytes journaled before the request, the
// request (a lost answer settled by one query of each key), a refusal settled, the receipt polled.
bool TWebServices::Envia(const QString &ALote, bool ASincrono, bool AZipado)
{
    TEnvioLote e{FOwner.NotasFiscais(), FOwner.Diario(), *FEnviar, *FRetorno, ALote, {}, {}};
    e.chaves.Marcar = [&e](const QString &AEstado) { EstadoDosPendentes(e, AEstado); };
    e.chaves.Consultar = [this, &e] { return Recuperar(e); };
    e.chaves.ConsultarRespostaIlegivel = true;
    e.chaves.Recusa656NaoEnviada = false;
    e.envio.Clear();
    e.retorno.Clear();
    e.envio.Lote = ALote;
    e.envio.Sincrono = ASincrono;
    e.envio.Zipado = AZipado;
    TravarChaves(e);
    for (int i = 0; i < e.notas.Count(); ++i)
        ResolverAberta(e, e.notas[i]);
    if (TodasProcessadas(e))
        return true;
    RegistrarPendentes(e);
    switch (ExecutarEnvioPeloDiario(e.envio, e.chaves)) {
    case TDesfechoEnvio::Assentado:
        return true;
    case TDesfechoEnvio::Recusado:
        AssentarRecusa(e);
        break;
    case TDesfechoEnvio::Aceito:
        break;
    }
    if (ASincrono && (e.envio.Recibo.trimmed().isEmpty() || e.envio.cStat != 103))
        return true;
    ConsultarRecibo(e);
    return true;
}

// Two instances sharing the journal never handle one key at the same time.
void TWebServices::TravarChaves(TEnvioLote &e)
{
    for (int i = 0; i < e.notas.Count(); ++i) {
        const QString chave = e.notas[i].NumID();
        if (!e.diario.Travar(chave))
            FOwner.Falhar(QStringLiteral("A NF-e de chave ") + chave
                          + QStringLiteral(" está sendo transmitida por outra instância. Aguarde e tente novamente."));
        e.travadas.emplace_back(e.diario, chave);
    }
}

TWebServices::TConsultado TWebServices::ConsultarChave(const QString &chave)
{
    TConsultado r;
    try {
        FConsulta->SetNFeChave(chave);
        FConsulta->Executar();
        const int c = FConsulta->cStat;
        r.msg = FConsulta->Msg();
        if (CstatProcessado(c) || CstatCancelada(c))
            r.situacao = TSituacao::Processada;
        else if (c == 217)
            r.situacao = TSituacao::Desconhecida;
        else
            r.situacao = TSituacao::Recusada;
    } catch (const std::exception &ex) {
        r.situacao = TSituacao::Falhou;
        r.msg = dynamic_cast<const Exception *>(&ex) ? static_cast<const Exception &>(ex).Message()
                                                      : QString::fromUtf8(ex.what());
    }
    return r;
}

void TWebServices::FecharComoAutorizada(TEnvioLote &e, NotaFiscal &n)
{
    e.envio.cStat = n.cStat();
    e.envio.xMotivo = n.Msg();
    e.envio.Protocolo = n.NFe().procNFe.nProt;
}

// An open entry of the note's key is resolved before anything is sent (its nfeProc kept, its
// receipt polled or its key consulted); then its number under another open key, and its sale.
void TWebServices::ResolverAberta(TEnvioLote &e, NotaFiscal &n)
{
    TEntradaDiario aberta;
    const TEntradaDiario minha = entradaDe(n, e.lote);
    if (e.diario.Ler(minha.Chave, aberta) && aberta.Aberta()) {
        if (aberta.Processada()) {
            const QByteArray proc = e.diario.NFeProc(minha.Chave);
            TNFe lido;
            if (!proc.isEmpty() && lido.SetXMLString(QString::fromUtf8(proc)) && CstatProcessado(lido.procNFe.cStat)) {
                n.AnexarProtocolo(lido.procNFe, ExtrairElemento(proc, "protNFe"),
                                  QString::fromLatin1(ExtrairElemento(proc, "nfeProc").mid(17, 4)));
                FecharComoAutorizada(e, n);
                return;
            }
        }
        if (aberta.Estado == kEstadoRecibo && !aberta.Recibo.isEmpty()) {
            e.retorno.Recibo = aberta.Recibo;
            const bool ok = e.retorno.Executar();
            if (!ok)
                FOwner.Falhar(e.retorno.Msg());
            if (n.Processada()) {
                FecharComoAutorizada(e, n);
                return;
            }
        } else {
            const TConsultado r = ConsultarChave(minha.Chave);
            if (r.situacao == TSituacao::Falhou)
                FOwner.Falhar(r.msg);
            if (r.situacao == TSituacao::Processada && n.Processada()) {
                FecharComoAutorizada(e, n);
                return;
            }
            e.diario.AtualizarEstado(minha.Chave, kEstadoNaoRecebido);
        }
    }
    // the open entries read once for both checks (again when the first one changed the journal); the
    // other key of the number, not authorised, is marked not received whatever the authority said
    QList<TEntradaDiario> pendentes = e.diario.Pendentes();
    auto consultar = [this](const QString &AChave) {
        const TConsultado r = ConsultarChave(AChave);
        if (r.situacao == TSituacao::Falhou)
            FOwner.Falhar(r.msg);
        return FConsulta->cStat;
    };
    auto autorizada = [](int ACStat) { return CstatProcessado(ACStat) || CstatCancelada(ACStat); };
    QString outra;
    if (NumeroAutorizadoSobOutraChave(e.diario, pendentes, minha, consultar, autorizada, [](int) { return true; },
                                      outra)) {
        GuardarProcessadaDeOutraChave(e, outra);
        FOwner.Falhar(QStringLiteral("A NF-e número %1 série %2 já está autorizada com a chave %3; "
                                     "o documento não foi enviado.")
                          .arg(minha.Numero)
                          .arg(minha.Serie)
                          .arg(outra));
    }
    ConferirVenda(minha, pendentes);
}

// The nfeProc of a key the authority holds, from the bytes journaled and the protocol just consulted.
void TWebServices::GuardarProcessadaDeOutraChave(TEnvioLote &e, const QString &chave)
{
    const QByteArray xml = e.diario.XMLEnviado(chave);
    if (!xml.isEmpty() && !FConsulta->Retorno().XMLprotNFe.isEmpty())
        e.diario.GravarProcessado(chave, MontarNFeProc(xml, FConsulta->Retorno().XMLprotNFe.toUtf8(), FConsulta->VersaoServico()));
}

bool TWebServices::TodasProcessadas(TEnvioLote &e)
{
    for (int i = 0; i < e.notas.Count(); ++i)
        if (!e.notas[i].Processada())
            return false;
    return true;
}

// The bytes as sent go to the journal before the request leaves (one sync for the batch).
void TWebServices::RegistrarPendentes(TEnvioLote &e)
{
    QList<QPair<TEntradaDiario, QByteArray>> entradas;
    for (int i = 0; i < e.notas.Count(); ++i)
        if (!e.notas[i].Processada())
            entradas.append(qMakePair(entradaDe(e.notas[i], e.lote), e.notas[i].XMLAssinado()));
    RegistrarEnvioPeloDiario(e.diario, entradas);
}

void TWebServices::EstadoDosPendentes(TEnvioLote &e, const QString &estado, const QString &recibo)
{
    for (int i = 0; i < e.notas.Count(); ++i)
        if (!e.notas[i].Processada())
            e.diario.AtualizarEstado(e.notas[i].NumID(), estado, recibo);
}

// After an answer was lost: each key is consulted once; true when all came out processed.
bool TWebServices::Recuperar(TEnvioLote &e)
{
    bool todas = true;
    for (int i = 0; i < e.notas.Count(); ++i) {
        NotaFiscal &n = e.notas[i];
        if (n.Processada())
            continue;
        const TConsultado r = ConsultarChave(n.NumID());
        if (r.situacao == TSituacao::Processada && n.Processada()) {
            FecharComoAutorizada(e, n);
            continue;
        }
        todas = false;
        if (r.situacao == TSituacao::Desconhecida)
            e.diario.AtualizarEstado(n.NumID(), kEstadoNaoRecebido);
    }
    return todas;
}

// A refusal: a duplicate (204) settled by the queries, a number authorised under another key (539)
// said with that key, any other a rejection (the authority holds nothing of these keys, they may be
// sent again). Each ends in the component's failure but the duplicate found authorised.
void TWebServices::AssentarRecusa(TEnvioLote &e)
{
    if (AssentarRecusaPeloDiario(e.envio.cStat, e.chaves))
        return;
    QString texto = e.envio.Msg();
    if (e.envio.cStat == 539) {
        const QString autorizada = chaveDoMotivo(e.envio.xMotivo);
        if (!autorizada.isEmpty()) {
            const TConsultado r = ConsultarChave(autorizada);
            if (r.situacao == TSituacao::Processada)
                GuardarProcessadaDeOutraChave(e, autorizada);
            texto += QStringLiteral("\r\nA NF-e autorizada pela SEFAZ é a de chave ") + autorizada + QLatin1Char('.');
        }
    }
    FOwner.Falhar(texto);
}

// An asynchronous batch (or a synchronous one answered with a receipt): the receipt polled.
void TWebServices::ConsultarRecibo(TEnvioLote &e)
{
    EstadoDosPendentes(e, kEstadoRecibo, e.envio.Recibo);
    e.retorno.Recibo = e.envio.Recibo;
    const bool processado = e.retorno.Executar();
    for (int i = 0; i < e.notas.Count(); ++i)
        if (!e.notas[i].Processada() && e.notas[i].cStat() > 0)
            e.diario.AtualizarEstado(e.notas[i].NumID(), kEstadoRejeitado);
    if (!processado)
        FOwner.Falhar(e.retorno.Msg());
}
