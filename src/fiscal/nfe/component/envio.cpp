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

#include "platform/virautil.h"
#include "fiscal/nfe/component/vira_nfe.h"

#include <QRegularExpression>

namespace {

enum class TSituacao { Processada, Desconhecida, Recusada, Falhou };

struct TConsultado {
    TSituacao situacao = TSituacao::Falhou;
    QString msg;
};

TEntradaDiario entradaDe(NotaFiscal &n, const QString &lote)
{
    TEntradaDiario e;
    e.Chave = n.NumID();
    e.Lote = lote;
    e.Estado = kEstadoEnviando;
    e.Digest = n.NFe().signature.DigestValue;
    e.CNPJ = VIRaUtil::OnlyNumber(n.NFe().Emit.CNPJCPF);
    e.Modelo = n.NFe().Ide.modelo;
    e.Serie = n.NFe().Ide.serie;
    e.Numero = n.NFe().Ide.nNF;
    return e;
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

bool TWebServices::Envia(const QString &ALote, bool ASincrono, bool AZipado)
{
    TNotasFiscais &notas = FOwner.NotasFiscais();
    TDiarioEnvio &diario = FOwner.Diario();
    TNFeRecepcao &envio = *FEnviar;
    TNFeRetRecepcao &retorno = *FRetorno;

    envio.Clear();
    retorno.Clear();
    envio.Lote = ALote;
    envio.Sincrono = ASincrono;
    envio.Zipado = AZipado;

    // Two instances sharing the journal never handle one key at the same time.
    QStringList travadas;
    struct Destravar {
        TDiarioEnvio &d;
        QStringList &chaves;
        ~Destravar()
        {
            for (const QString &c : chaves)
                d.Destravar(c);
        }
    } destravar{diario, travadas};
    for (int i = 0; i < notas.Count(); ++i) {
        const QString chave = notas[i].NumID();
        if (!diario.Travar(chave))
            FOwner.Falhar(QStringLiteral("A NF-e de chave ") + chave
                          + QStringLiteral(" está sendo transmitida por outra instância. Aguarde e tente novamente."));
        travadas.append(chave);
    }

    auto consultar = [&](const QString &chave) -> TConsultado {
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
        } catch (const std::exception &e) {
            r.situacao = TSituacao::Falhou;
            r.msg = dynamic_cast<const Exception *>(&e) ? static_cast<const Exception &>(e).Message()
                                                         : QString::fromUtf8(e.what());
        }
        return r;
    };
    auto fecharComoAutorizada = [&](NotaFiscal &n) {
        envio.cStat = n.cStat();
        envio.xMotivo = n.Msg();
        envio.Protocolo = n.NFe().procNFe.nProt;
    };

    // 1. Open entries are resolved before anything is sent.
    for (int i = 0; i < notas.Count(); ++i) {
        NotaFiscal &n = notas[i];
        TEntradaDiario aberta;
        const TEntradaDiario minha = entradaDe(n, ALote);
        if (diario.Ler(minha.Chave, aberta) && aberta.Aberta()) {
            if (aberta.Processada()) {
                const QByteArray proc = diario.NFeProc(minha.Chave);
                TNFe lido;
                if (!proc.isEmpty() && lido.SetXMLString(QString::fromUtf8(proc))
                    && CstatProcessado(lido.procNFe.cStat)) {
                    n.AnexarProtocolo(lido.procNFe, ExtrairElemento(proc, "protNFe"),
                                      QString::fromLatin1(ExtrairElemento(proc, "nfeProc").mid(17, 4)));
                    fecharComoAutorizada(n);
                    continue;
                }
            }
            if (aberta.Estado == kEstadoRecibo && !aberta.Recibo.isEmpty()) {
                retorno.Recibo = aberta.Recibo;
                const bool ok = retorno.Executar();
                if (!ok)
                    FOwner.Falhar(retorno.Msg());
                if (n.Processada()) {
                    fecharComoAutorizada(n);
                    continue;
                }
            } else {
                const TConsultado r = consultar(minha.Chave);
                if (r.situacao == TSituacao::Falhou)
                    FOwner.Falhar(r.msg);
                if (r.situacao == TSituacao::Processada && n.Processada()) {
                    fecharComoAutorizada(n);
                    continue;
                }
                diario.AtualizarEstado(minha.Chave, kEstadoNaoRecebido);
            }
        }
        // the open entries read once for both checks (again when the first one changed the journal)
        QList<TEntradaDiario> pendentes = diario.Pendentes();
        TEntradaDiario outra;
        if (TDiarioEnvio::OutraChaveDoNumero(pendentes, minha, outra)) {
            const TConsultado r = consultar(outra.Chave);
            if (r.situacao == TSituacao::Falhou)
                FOwner.Falhar(r.msg);
            if (r.situacao == TSituacao::Processada) {
                const QByteArray xml = diario.XMLEnviado(outra.Chave);
                if (!xml.isEmpty() && !FConsulta->Retorno().XMLprotNFe.isEmpty())
                    diario.GravarProcessado(outra.Chave,
                                            MontarNFeProc(xml, FConsulta->Retorno().XMLprotNFe.toUtf8(),
                                                          FConsulta->VersaoServico()));
                FOwner.Falhar(QStringLiteral("A NF-e número %1 série %2 já está autorizada com a chave %3; "
                                             "o documento não foi enviado.")
                                  .arg(minha.Numero)
                                  .arg(minha.Serie)
                                  .arg(outra.Chave));
            }
            diario.AtualizarEstado(outra.Chave, kEstadoNaoRecebido);
            pendentes = diario.Pendentes();
        }
        ConferirVenda(minha, pendentes);
    }

    bool falta = false;
    for (int i = 0; i < notas.Count(); ++i)
        falta = falta || !notas[i].Processada();
    if (!falta)
        return true;

    // 2. The bytes as sent go to the journal before the request leaves (one sync for the batch).
    {
        TGrupoDiario grupo(diario);
        for (int i = 0; i < notas.Count(); ++i)
            if (!notas[i].Processada())
                diario.RegistrarEnvio(entradaDe(notas[i], ALote), notas[i].XMLAssinado());
        grupo.Concluir();
    }

    auto estadoDosPendentes = [&](const QString &estado, const QString &recibo = QString()) {
        for (int i = 0; i < notas.Count(); ++i)
            if (!notas[i].Processada())
                diario.AtualizarEstado(notas[i].NumID(), estado, recibo);
    };
    // After an answer was lost: each key is consulted once; true when all came out processed.
    auto recuperar = [&]() -> bool {
        bool todas = true;
        for (int i = 0; i < notas.Count(); ++i) {
            NotaFiscal &n = notas[i];
            if (n.Processada())
                continue;
            const TConsultado r = consultar(n.NumID());
            if (r.situacao == TSituacao::Processada && n.Processada()) {
                fecharComoAutorizada(n);
                continue;
            }
            todas = false;
            if (r.situacao == TSituacao::Desconhecida)
                diario.AtualizarEstado(n.NumID(), kEstadoNaoRecebido);
        }
        return todas;
    };

    // 3. The request.
    bool ok = false;
    try {
        ok = envio.Executar();
    } catch (const ERIDOzNFeException &) {
        estadoDosPendentes(kEstadoNaoEnviado);
        throw;
    } catch (const DURIvOReDedodadur &e) {
        if (envio.ResultadoEnvio() == TResultadoEnvio::NaoEnviado) {
            estadoDosPendentes(kEstadoNaoEnviado);
            throw;
        }
        if (recuperar())
            return true;
        throw;
    }

    if (!ok) {
        const int c = envio.cStat;
        if (c == 204) {
            if (recuperar())
                return true;
            FOwner.Falhar(envio.Msg());
        }
        if (c == 539) {
            const QString autorizada = chaveDoMotivo(envio.xMotivo);
            estadoDosPendentes(kEstadoRejeitado);
            QString texto = envio.Msg();
            if (!autorizada.isEmpty()) {
                const TConsultado r = consultar(autorizada);
                const QByteArray xml = diario.XMLEnviado(autorizada);
                if (r.situacao == TSituacao::Processada && !xml.isEmpty()
                    && !FConsulta->Retorno().XMLprotNFe.isEmpty())
                    diario.GravarProcessado(autorizada, MontarNFeProc(xml, FConsulta->Retorno().XMLprotNFe.toUtf8(),
                                                                      FConsulta->VersaoServico()));
                texto += QStringLiteral("\r\nA NF-e autorizada pela SEFAZ é a de chave ") + autorizada + QLatin1Char('.');
            }
            FOwner.Falhar(texto);
        }
        // a rejection: the authority holds nothing of these keys, they may be sent again
        estadoDosPendentes(kEstadoRejeitado);
        FOwner.Falhar(envio.Msg());
    }

    if (ASincrono && (envio.Recibo.trimmed().isEmpty() || envio.cStat != 103))
        return true;

    // 4. Asynchronous batch (or a synchronous one answered with a receipt): poll the receipt.
    estadoDosPendentes(kEstadoRecibo, envio.Recibo);
    retorno.Recibo = envio.Recibo;
    const bool processado = retorno.Executar();
    for (int i = 0; i < notas.Count(); ++i)
        if (!notas[i].Processada() && notas[i].cStat() > 0)
            diario.AtualizarEstado(notas[i].NumID(), kEstadoRejeitado);
    if (!processado)
        FOwner.Falhar(retorno.Msg());
    return true;
}
