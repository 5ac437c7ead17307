// The send of a CT-e through the send journal: never issued twice.

#include "fiscal/transport/cte/component/vira_cte.h"

#include "fiscal/framework/envelopedfe.h"
#include "platform/virautil.h"

#include <QDateTime>

namespace {

QString conteudoDe(const QByteArray &x, const char *tag)
{
    const QByteArray abre = QByteArray("<") + tag + ">";
    const QByteArray fecha = QByteArray("</") + tag + ">";
    const qsizetype a = x.indexOf(abre);
    const qsizetype f = a < 0 ? -1 : x.indexOf(fecha, a);
    return f < 0 ? QString() : QString::fromUtf8(x.mid(a + abre.size(), f - a - abre.size())).trimmed();
}

// The key a 539 names ("[chCTe:...]"), digits only.
QString chaveNomeada(const QString &xMotivo)
{
    const qsizetype p = xMotivo.indexOf(QLatin1String("chCTe:"));
    return p < 0 ? QString() : VIRaUtil::OnlyNumber(xMotivo.mid(p + 6, 44));
}

} // namespace

TDiarioEnvio &RIDOzCTe::Diario()
{
    const QString pasta = Configuracoes().Arquivos().GetPathPendentes();
    if (!FDiario || FPastaDiario != pasta) {
        FDiario = std::make_unique<TDiarioEnvio>(pasta, QStringLiteral("-cte.xml"));
        FPastaDiario = pasta;
    }
    return *FDiario;
}

bool RIDOzCTe::ConsultarChave(Conhecimento &AItem, const QString &AChave)
{
    TCTeConsulta &q = WebServices().Consulta();
    q.CTeChave = AChave;
    q.Executar();
    TDiarioEnvio &d = Diario();
    if (q.cStat == 217) {
        d.AtualizarEstado(AChave, kEstadoNaoRecebido);
        return false;
    }
    if (q.Anexado && AItem.NumID() == AChave && AItem.Processado()) {
        d.GravarProcessado(AChave, AItem.XMLOriginal());
        return true;
    }
    return false;
}

bool RIDOzCTe::Enviar(const QString &ALote, bool Imprimir)
{
    const int n = Conhecimentos().Count();
    if (n == 0)
        Falhar(QStringLiteral("ERRO: Nenhum CT-e adicionado ao Lote"));
    if (n > 1)
        Falhar(QStringLiteral("ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e) excedido. Quantidade atual: %1").arg(n));
    Conhecimento &k = Conhecimentos()[0];
    if (k.CTe().ide.tpAmb != Configuracoes().WebServices().Ambiente())
        Falhar(QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                              "(Configuracoes.WebServices.Ambiente)"));
    if (!k.EstaAssinado())
        k.Assinar();
    k.Validar();
    const QString chave = k.NumID();
    TDiarioEnvio &d = Diario();
    if (!d.Travar(chave))
        Falhar(QStringLiteral("O CT-e %1 está sendo enviado por outra instância.").arg(chave));
    TChaveTravada trava{d, chave};

    // What a send before this one left open is settled first.
    TEntradaDiario aberta;
    if (d.Ler(chave, aberta) && aberta.Aberta() && ConsultarChave(k, chave))
        return true;
    TEntradaDiario minha;
    minha.Chave = chave;
    minha.Lote = VIRaUtil::OnlyNumber(ALote);
    minha.Hora = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    minha.Estado = kEstadoEnviando;
    minha.Digest = conteudoDe(k.XMLAssinado(), "DigestValue");
    minha.CNPJ = VIRaUtil::OnlyNumber(k.CTe().Emit.CNPJ);
    minha.Modelo = k.CTe().ide.modelo;
    minha.Serie = k.CTe().ide.serie;
    minha.Numero = k.CTe().ide.nCT;
    TEntradaDiario outra;
    if (d.OutraChaveDoNumero(minha, outra)) {
        // the number went out under another key whose outcome is open: that key decides
        TCTeConsulta &q = WebServices().Consulta();
        q.CTeChave = outra.Chave;
        q.Executar();
        if (cStatProcessado(q.cStat))
            Falhar(QStringLiteral("O número %1 da série %2 já foi autorizado sob a chave %3.")
                       .arg(minha.Numero)
                       .arg(minha.Serie)
                       .arg(outra.Chave));
        if (q.cStat == 217)
            d.AtualizarEstado(outra.Chave, kEstadoNaoRecebido);
    }
    {
        TGrupoDiario g(d);
        d.RegistrarEnvio(minha, k.XMLAssinado());
        g.Concluir();
    }

    TCTeRecepcao &r = WebServices().Enviar();
    r.Lote = minha.Lote;
    bool ok = false;
    try {
        ok = r.Executar();
    } catch (...) {
        const TResultadoEnvio resultado = r.ResultadoEnvio();
        if (resultado == TResultadoEnvio::NaoEnviado) {
            d.AtualizarEstado(chave, kEstadoNaoEnviado);
            throw;
        }
        if (resultado == TResultadoEnvio::RespostaDesconhecida) {
            // the request may have been authorised: one query decides; failing, the entry stays open
            if (ConsultarChave(k, chave))
                return true;
        }
        throw;
    }
    if (ok) {
        if (k.Processado())
            d.GravarProcessado(chave, k.XMLOriginal());
        if (Imprimir && DACTE() && k.Confirmado())
            k.Imprimir();
        return true;
    }
    switch (r.cStat) {
    case 204:
        if (ConsultarChave(k, chave))
            return true;
        break;
    case 539:
        d.AtualizarEstado(chave, kEstadoRejeitado);
        Falhar(QStringLiteral("%1 - %2\r\nNúmero já usado pela chave %3").arg(r.cStat).arg(r.xMotivo, chaveNomeada(r.xMotivo)));
    case 656:
        d.AtualizarEstado(chave, kEstadoNaoEnviado);
        break;
    default:
        d.AtualizarEstado(chave, kEstadoRejeitado);
        break;
    }
    Falhar(QStringLiteral("%1 - %2").arg(r.cStat).arg(r.xMotivo));
}
