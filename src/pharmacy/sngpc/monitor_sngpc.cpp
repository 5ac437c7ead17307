/*
 * Follows up on rows of log_transmissao_sngpc: asks the service for the verdict on one, sends one
 * again under a new hash, or marks an inventory as accepted against a password. The row's primary
 * key is the input in all three cases, and the hash column tells a real transmission from an
 * inventory opening. Network calls run outside any database transaction, so no row stays locked
 * while the service answers. A resend adds a new row for the new file and a note on the old one; a
 * later query then uses the new row's hash.
 */
#include "pharmacy/sngpc/monitor_sngpc.h"

#include "pharmacy/sngpc/mensagem_sngpc.h"
#include "platform/segredos.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/ferramentas/ferramentas.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

namespace farmacia::sngpc {

const QString kMsgInventarioNoSite = QStringLiteral("O inventário tem que ser verificado diretamente no site da Anvisa!");
const QString kMsgErroConsulta = QStringLiteral("Ocorreu um erro inesperado, Contate o seu programador!");
// Stored in mensagem on acceptance, because the service's own text is empty in that case.
const QString kMsgAceito = QStringLiteral("ARQUIVO ACEITO COM SUCESSO!");

namespace {

// Also the separator AcrescentarNota searches for when it shortens a message. If this text
// changes, notes already stored are no longer recognised as whole notes.
const QString kNotaReenvio = QStringLiteral(" |||||| - ARQUIVO FOI REEnviADO COM O Hashidentificação.: ");
// Stands in the hash column of a row that records an inventory opening, where other rows hold the
// hash of a sent file.
const QString& kAbertura = kAberturaInventario;

struct LinhaLog {
    int pk = 0;
    QDate de;
    QDate ate;
    QDate proxima;
    QString hash;
    QString mensagem;
    bool inventario = false;
};

// Throws ERecusaEnvio when the row does not exist. With travar the row stays locked until the
// transaction ends, so that form belongs inside one.
LinhaLog lerLinha(QSqlDatabase db, int pk, bool travar)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT pk, de, ate, proxima_data_transmissao, hash, mensagem, inventario "
                                    "FROM log_transmissao_sngpc WHERE pk = :pPK") +
                         (travar ? QStringLiteral(" FOR UPDATE") : QString()),
                     {{QStringLiteral(":pPK"), pk}});
    if (!q.next()) throw ERecusaEnvio(QStringLiteral("Transmissão não encontrada!"));
    // Anything but exactly "N", NULL included, counts as an inventory here.
    return {q.value(0).toInt(), q.value(1).toDate(), q.value(2).toDate(), q.value(3).toDate(),
            q.value(4).toString(), q.value(5).toString(), q.value(6).toString() != QLatin1String("N")};
}

// Both patterns must match the whole trimmed text, so a date followed by a time yields an invalid
// QDate. The day comes first in the slashed form: 05/12/2026 is 5 December.
QDate lerData(const QString& texto)
{
    const QString t = texto.trimmed();
    for (const QString& f : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("yyyy-MM-dd")})
        if (const QDate d = QDate::fromString(t, f); d.isValid()) return d;
    return {};
}

// Keeps the end of the text, where the newest note stands.
QString ate(const QString& s, int limite) { return s.size() > limite ? s.right(limite) : s; }

}  // namespace

// Example with a limit of 200: a 30-character message with one 90-character note (58 of prefix, 32
// of hash) gets a second note and reaches 210. The first note is found at 30, the text before it
// goes, and the remaining 180 characters fit.
QString AcrescentarNota(const QString& mensagem, const QString& nota, int limite)
{
    QString r = mensagem + nota;
    if (r.size() <= limite) return r;
    // drop whole notes from the front while a note remains, then cut the text's start
    QString resto = r;
    while (resto.size() > limite) {
        // Searching from 1 skips a note that already starts the text, so each pass removes at
        // least one character and the loop ends. With no further note the result is -1, and the
        // cut below takes over.
        const qsizetype i = resto.indexOf(kNotaReenvio, 1);
        if (i <= 0) break;
        resto = resto.mid(i);
    }
    return ate(resto, limite);
}

ResultadoConsulta Consultar(QSqlDatabase db, ClienteSNGPC& cliente, const DestinoEnvio& destino, int pk)
{
    const LinhaLog l = lerLinha(db, pk, false);
    // Refused before the service is contacted; an inventory gets its acceptance through
    // AceitarInventario.
    if (l.inventario) throw ERecusaEnvio(kMsgInventarioNoSite);
    ResultadoConsulta r;
    RetornoConsulta retorno;
    try {
        const Emitente e = LerEmitente(db, destino.estacao, destino.loja);
        QString cnpj = e.cnpj;
        // The punctuation goes and the digits stay: "12.345/0001" becomes "123450001".
        cnpj.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        retorno = LeRetornoConsultaSNGPC(
            cliente.ConsultaDadosArquivoSNGPC(e.usuario, platform::Segredos::revelar(e.senha), cnpj, l.hash));
    } catch (const EMensagemSNGPC&) {
        // Must precede the std::exception handler, so that the caller sees this error's own text.
        // Other failures become a warning and leave the row untouched.
        throw;
    } catch (const std::exception&) {
        r.aviso = kMsgErroConsulta;
        return r;
    }
    r.dataValidacao = retorno.dataValidacao;
    r.mensagem = retorno.mensagem;
    if (!retorno.temCabecalho) {
        r.aviso = QStringLiteral("A resposta do SNGPC não trouxe o cabeçalho da validação; nada foi alterado.");
        return r;
    }
    const QDate data = lerData(retorno.dataValidacao);
    // A blank date is a legitimate answer and goes on to the update; text that is present but
    // unreadable stops here, so it is not stored as a missing date.
    if (!retorno.dataValidacao.trimmed().isEmpty() && !data.isValid()) {
        r.aviso = QStringLiteral("A data de validação \"%1\" informada pelo SNGPC não é uma data; nada foi alterado.")
                      .arg(retorno.dataValidacao);
        return r;
    }
    funcoes::EmTransacao(db, [&] {
        QSqlQuery q(db);
        if (data.isValid()) {
            // A validation date with no message means accepted. The same date with text means
            // rejected, and that text is stored, cut to the column's size.
            const bool aceito = retorno.mensagem.isEmpty();
            funcoes::Executa(q,
                             QStringLiteral("UPDATE log_transmissao_sngpc SET data_validacao = :pD, mensagem = :pM, "
                                            "validacao_exeutada = 'S', aceito = :pA WHERE pk = :pPK"),
                             {{QStringLiteral(":pD"), data},
                              {QStringLiteral(":pM"), aceito ? kMsgAceito : retorno.mensagem.left(kTamanhoMensagem)},
                              {QStringLiteral(":pA"), aceito ? QStringLiteral("S") : QStringLiteral("N")},
                              {QStringLiteral(":pPK"), pk}});
        } else {
            // Without a date there is no verdict yet: the row stays marked as not validated and
            // aceito keeps its value.
            funcoes::Executa(q,
                             QStringLiteral("UPDATE log_transmissao_sngpc SET data_validacao = NULL, mensagem = :pM, "
                                            "validacao_exeutada = 'N' WHERE pk = :pPK"),
                             {{QStringLiteral(":pM"), retorno.mensagem.left(kTamanhoMensagem)}, {QStringLiteral(":pPK"), pk}});
        }
    });
    r.alterado = true;
    return r;
}

// Rebuilds the message from the current data for the logged period, sends it, and logs it only
// once the service has taken it. Refusals and errors while building the message reach the caller
// as exceptions; failures from saving to sending come back in aviso.
ResultadoEnvio Reenviar(QSqlDatabase db, ClienteSNGPC& cliente, const DestinoEnvio& destino, int pk, const QDate& hoje)
{
    const LinhaLog l = lerLinha(db, pk, false);
    const QVariant abertura = funcoes::ValorSQL(
        QStringLiteral("SELECT MAX(pk) FROM log_transmissao_sngpc WHERE inventario = 'S' AND hash = :pH"),
        {{QStringLiteral(":pH"), kAbertura}}, db);
    // With the last opening at pk 40, row 35 is refused here, row 41 may go on, and row 40 itself
    // is caught by the next check. MAX gives NULL when there has been no opening.
    if (!abertura.isNull() && abertura.toInt() > pk)
        throw ERecusaEnvio(QStringLiteral("Esta transmissão é anterior à última abertura do inventário: os movimentos "
                                          "daquele livro foram apagados e não podem ser reenviados."));
    if (l.hash == kAbertura) throw ERecusaEnvio(QStringLiteral("A abertura do inventário não é uma transmissão."));
    // Lives until the method returns, so its scope covers building, sending and logging.
    const funcoes::FilaPostagem fila(db, kFilaEnvioSNGPC, {destino.loja});
    const Emitente emitente = LerEmitente(db, destino.estacao, destino.loja);
    // an inventory sent again keeps its own day
    const Mensagem m = l.inventario ? MontarInventario(db, emitente, l.de.isValid() ? l.de : hoje)
                                    : MontarMovimento(db, emitente, l.de, l.ate);
    ResultadoEnvio r;
    r.periodo = {l.de, l.ate};
    try {
        const ArquivosMensagem a = Gravar(m, destino.pasta.isEmpty() ? PastaEnviados() : destino.pasta);
        r.arquivoXml = a.xml;
        r.arquivoZip = a.zip;
        r.registro << QStringLiteral("Arquivo Gerado e salvo na pasta - arquivos_Enviados/") + m.nomeBase +
                          QStringLiteral(".xml")
                   << QString();
        // Taken from the Base64 text of the zip, not its raw bytes. The service and the log get
        // this upper-case form; only the line shown to the user is lower-case.
        r.hash = MD5Base64Arquivo(a.zip);
        const QString senha = platform::Segredos::revelar(emitente.senha);
        QFile f(a.zip);
        if (!f.open(QIODevice::ReadOnly)) throw EServicoSNGPC(a.zip);
        const QByteArray bytes = f.readAll();
        r.registro << QStringLiteral("Usuário e Senha: ") + cliente.ValidarUsuario(emitente.usuario, senha);
        r.registro << QStringLiteral("Hash do arquivo: ") + r.hash.toLower();
        r.resposta = cliente.EnviaArquivoSNGPC(emitente.usuario, senha, bytes, r.hash);
        r.registro << QString() << r.resposta << QString();
        r.enviado = RecebidoComSucesso(r.resposta);
        r.registro << (r.enviado ? QStringLiteral("Arquivo Enviado com sucesso.")
                                 : QStringLiteral("ATENÇÃO!! Arquivo  NÃO foi Enviado, verifique."));
        if (!r.enviado) r.aviso = r.registro.last();
    } catch (const std::exception&) {
        r.enviado = false;
        r.aviso = kMsgProblemaConexao;
        r.registro << kMsgProblemaConexao;
        return r;
    }
    // A file the service did not take leaves the log as it was.
    if (!r.enviado) return r;
    // the agency took the file: a log whose commit's answer was lost is read back, so the clerk is
    // not told to send it a third time
    RegistrarRecebido(r, [&] {
        // The same hash may already be logged, so the check compares counts instead of looking for
        // presence: going from 1 to 2 proves the commit, staying at 1 does not.
        const int antes = TransmissoesDoHash(db, r.hash);
        funcoes::EmTransacaoConferida(db, [&] {
            // Read again under lock because the first read was unlocked and the sending took time;
            // the note must extend the message as it stands now.
            const LinhaLog atual = lerLinha(db, pk, true);
            QSqlQuery q(db);
            funcoes::Executa(q,
                             QStringLiteral("UPDATE log_transmissao_sngpc SET mensagem = :pM") +
                                 (atual.inventario ? QStringLiteral(", aceito = 'N', validacao_exeutada = 'S', data_validacao = :pD")
                                                   : QString()) +
                                 QStringLiteral(" WHERE pk = :pPK"),
                             {{QStringLiteral(":pM"), AcrescentarNota(atual.mensagem, kNotaReenvio + r.hash)},
                              {QStringLiteral(":pD"), hoje},
                              {QStringLiteral(":pPK"), pk}});
            // The new row copies the period and the next date from the old one, and its validation
            // columns are left to the table's defaults.
            funcoes::Executa(q,
                             QStringLiteral("INSERT INTO log_transmissao_sngpc (hash, de, ate, proxima_data_transmissao, inventario) "
                                            "VALUES (:pH, :pDE, :pATE, :pP, :pI)"),
                             {{QStringLiteral(":pH"), r.hash},
                              {QStringLiteral(":pDE"), atual.de},
                              {QStringLiteral(":pATE"), atual.ate},
                              {QStringLiteral(":pP"), atual.proxima},
                              {QStringLiteral(":pI"), atual.inventario ? QStringLiteral("S") : QStringLiteral("N")}});
        }, [&] { return TransmissoesDoHash(db, r.hash) > antes; });
    });
    return r;
}

// The password comes from the row of this station and store, and is checked before any row is
// locked.
void AceitarInventario(QSqlDatabase db, const DestinoEnvio& destino, int pk, const QString& senhaDigitada)
{
    const QVariant armazenada = funcoes::ValorSQL(
        QStringLiteral("SELECT COALESCE(senha_inventario, '') FROM parametros_nota WHERE estacao = :pE AND loja = :pL"),
        {{QStringLiteral(":pE"), destino.estacao}, {QStringLiteral(":pL"), destino.loja}}, db);
    if (shell::SemSenhaSngpc(armazenada.toString())) throw ERecusaEnvio(shell::TextoSemSenhaSngpc());
    if (!shell::ConfereSenhaSngpc(senhaDigitada, armazenada.toString()))
        throw ERecusaEnvio(QStringLiteral("Senha incorreta, Operação Cancelada!"));
    funcoes::EmTransacao(db, [&] {
        QSqlQuery q(db);
        // The lock makes a second, simultaneous acceptance wait and then fail the aceito check
        // below.
        funcoes::Executa(q, QStringLiteral("SELECT inventario, aceito, hash FROM log_transmissao_sngpc WHERE pk = :pPK FOR UPDATE"),
                         {{QStringLiteral(":pPK"), pk}});
        if (!q.next()) throw ERecusaEnvio(QStringLiteral("Transmissão não encontrada!"));
        // An opening row also carries inventario 'S', so the hash is needed to exclude it.
        if (q.value(0).toString() != QLatin1String("S") || q.value(2).toString() == kAbertura)
            throw ERecusaEnvio(QStringLiteral("Somente a transmissão do inventário pode ser marcada como aceita."));
        if (q.value(1).toString() == QLatin1String("S")) throw ERecusaEnvio(QStringLiteral("Este inventário já foi aceito."));
        funcoes::Executa(q, QStringLiteral("UPDATE log_transmissao_sngpc SET aceito = 'S' WHERE pk = :pPK"),
                         {{QStringLiteral(":pPK"), pk}});
        // Filtered by store alone, so the confirmation reaches the rows of all its stations. It
        // shares the transaction with the update above: either both are stored or neither is.
        funcoes::Executa(q, QStringLiteral("UPDATE parametros_nota SET inventario_confirmado = 'S' WHERE loja = :pL"),
                         {{QStringLiteral(":pL"), destino.loja}});
    });
}

}  // namespace farmacia::sngpc
