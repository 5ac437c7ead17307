/*
 * Reads slips and their receivables from the database, groups them by bank account and turns each
 * account's group into a remittance file, a PDF, a print job or an e-mail. A new run locks the
 * unsent slips, tries each account's file in memory, takes a number, builds the real files, marks
 * the rows and writes the files aside, and gives them their final names only after the commit.
 * Repeating a run reads the slips back by number and changes no row. Printing and e-mailing share
 * the same reading and building steps but accept slips of one account at a time. Deleting a slip
 * takes the same row lock as a new run, so the two cannot act on one slip at once.
 */
#include "finance/slips/remessa_boletos.h"

#include "banking/print/fabrica.h"
#include "finance/slips/ajustes_boleto.h"
#include "platform/virautil.h"
#include "shell/funcoes_sql.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QSqlQuery>
#include <QSqlRecord>

#include <map>
#include <memory>
#include <set>

namespace Boletos {

namespace {

// A NULL column reads as an empty string, and so does a column the query does not select: a
// misspelt name here gives blank data, not an error.
QString textoRemessa(const QSqlRecord& r, const char* coluna) { return r.value(QLatin1String(coluna)).toString(); }

// Takes the beneficiary from the columns kept on the slip itself. codigoTransmissao and operacao
// stay empty here, because they belong to the account; LerLotes fills them right after.
Beneficiario beneficiarioDaLinha(const QSqlRecord& r)
{
    Beneficiario b;
    // " f " counts as a natural person; any other text, an empty one included, makes the
    // beneficiary a company.
    b.pessoaFisica = textoRemessa(r, "cedente_pessoa").trimmed().toUpper() == QLatin1String("F");
    b.agencia = textoRemessa(r, "cedente_numero_agencia");
    b.digitoAgencia = textoRemessa(r, "cedente_digito_agencia");
    b.conta = textoRemessa(r, "cedente_numero_conta");
    b.digitoConta = textoRemessa(r, "cedente_digito_conta");
    b.convenio = textoRemessa(r, "cedente_codigo_convenio");
    b.codigoCedente = textoRemessa(r, "cedente_codigo");
    b.cidade = textoRemessa(r, "cedente_nome_cidade");
    b.uf = textoRemessa(r, "cedente_nome_estado");
    b.cpfCnpj = textoRemessa(r, "cedente_cpf_cnpj");
    b.bairro = textoRemessa(r, "cedente_bairro");
    b.cep = textoRemessa(r, "cedente_cep");
    b.complemento = textoRemessa(r, "cedente_complemento");
    b.logradouro = textoRemessa(r, "cedente_logradouro");
    b.nome = textoRemessa(r, "cedente_nome");
    b.telefone = textoRemessa(r, "cedente_telefone");
    b.modalidade = textoRemessa(r, "modalidade");
    return b;
}

Pagador pagadorDaLinha(const QSqlRecord& r)
{
    Pagador p;
    const QString pessoa = textoRemessa(r, "sacado_pessoa").trimmed();
    // at(0) needs a non-empty string, so a blank person type becomes the null QChar that Pagador
    // takes as "none".
    p.pessoa = pessoa.isEmpty() ? QChar() : pessoa.at(0);
    p.nome = textoRemessa(r, "sacado_nome");
    p.cnpjCpf = textoRemessa(r, "sacado_cnpjcpf");
    p.logradouro = textoRemessa(r, "sacado_endereco");
    p.numero = textoRemessa(r, "sacado_numero");
    p.complemento = textoRemessa(r, "sacado_complemento");
    p.bairro = textoRemessa(r, "sacado_bairro");
    p.cidade = textoRemessa(r, "sacado_nome_cidade");
    p.uf = textoRemessa(r, "sacado_nome_estado");
    p.cep = textoRemessa(r, "sacado_cep");
    p.email = textoRemessa(r, "sacado_email");
    p.telefone = textoRemessa(r, "sacado_telefone");
    return p;
}

// The keys travel as a single text parameter, which each statement casts to integer[] for its
// ANY(...) test.
QString chavesRemessa(const std::vector<int>& l)
{
    QStringList s;
    for (int k : l) s << QString::number(k);
    return funcoes::ListaArray(s);
}

// One account's files, built in memory and written once the run's marks are committed.
struct ArquivosDaConta {
    // The path in info.pdf stays empty when the run does not print, and prepararGravacao goes by
    // that path, not by the bytes, to decide whether there is a PDF to write.
    ArquivoRemessa info;
    QByteArray remessa, pdf;
};

// Only the value 400 selects c400. A station without a row, a NULL or any other number falls back
// to c240.
RIDOzLayoutRemessa layoutDaEstacao(QSqlDatabase db, int estacao)
{
    const QVariant v = funcoes::ValorSQL(QStringLiteral("SELECT cnab FROM parametros_boleto WHERE estacao = :pEst"),
                                         {{QStringLiteral(":pEst"), estacao}}, db);
    return v.isValid() && !v.isNull() && v.toInt() == 400 ? c400 : c240;
}

}  // namespace

// The account's own setting wins over the station's: with a station on c240, an account with 400
// gives c400, and one with 0 (what LerLotes reads for a NULL) gives c240.
RIDOzLayoutRemessa LayoutDoLote(const LoteConta& lote, RIDOzLayoutRemessa daEstacao)
{
    return lote.cnab == 400 ? c400 : lote.cnab == 240 ? c240 : daEstacao;
}

namespace {

// One account's remittance text in memory (the component's refusal as it throws it).
QByteArray remessaDoLote(RIDOzBoleto& b, const LoteConta& lote, int numero, RIDOzLayoutRemessa layout, TDateTime agora,
                         QString* nome = nullptr)
{
    // The component asks this clock for the time, so it sees the run's instant however long the
    // building takes. The lambda holds a copy, which stays good after this function returns.
    b.Relogio = [agora] { return agora; };
    b.LayoutRemessa = LayoutDoLote(lote, layout);
    MontadorBoleto m(b);
    // Throws for an incomplete beneficiary before any byte is produced; during the trial,
    // recusaDoLote turns that into the account's refusal.
    MontarLote(m, lote, agora);
    // Number 15 proposes "15.rem". The name that counts is the one GerarRemessaStream returns,
    // which may be another, so it is handed back through `nome`.
    b.NomeArqRemessa = QString::number(numero) + QStringLiteral(".rem");
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    const QString n = b.GerarRemessaStream(numero, buf);
    if (nome) *nome = n;
    return bytes;
}

// The application's own exceptions carry their text as a QString; for the rest, what() is read as
// UTF-8.
QString mensagemDeExcecao(const std::exception& e)
{
    if (const auto* x = dynamic_cast<const Exception*>(&e)) return x->Message();
    return QString::fromUtf8(e.what());
}

// One account's remittance and, when the run prints them, its slips' barcodes: a slip the bank's
// rules cannot number is the account's refusal, never the whole run's.
void conferirLote(const LoteConta& lote, RIDOzLayoutRemessa layout, TDateTime agora, bool pdf)
{
    // A throwaway component: the trial leaves nothing behind, and only whether it throws matters.
    RIDOzBoleto b;
    // The trial uses number 1 because the real one is taken only after at least one account has
    // been accepted. The bytes are dropped, and montarArquivos builds them again with the real
    // number.
    remessaDoLote(b, lote, 1, layout, agora);
    if (!pdf) return;
    // The bank's fields every printed slip carries, as the print takes them.
    const RIDOzBanco& banco = b.Banco();
    // The remittance may be accepted while a slip cannot be printed, so each title's printed
    // fields are tried as well. Without this, the failure would come in montarArquivos, where it
    // stops the whole run instead of one account.
    for (int i = 0; i < b.ListadeBoletos().Count(); ++i) {
        const RIDOzTitulo& t = *b.ListadeBoletos()[i];
        const QString barras = banco.MontarCodigoBarras(t);
        // Both tests are needed: 44 characters with a letter among them, or 43 digits, are refused
        // alike.
        if (barras.size() != 44 || !VIRaUtil::StrIsNumber(barras))
            throw Exception(QStringLiteral("código de barras \"%1\" não tem 44 dígitos").arg(barras));
        // The results of these four calls are discarded; they are made so that an exception from
        // one of them surfaces here, as the account's refusal.
        banco.MontarLinhaDigitavel(barras, &t);
        banco.MontarCampoNossoNumero(t);
        banco.MontarCampoCodigoCedente(t);
        banco.MontarCampoCarteira(t);
    }
}

// Why the bank refuses one account's file (or, printing, one of its slips), naming the bank, the
// account and, when one title alone is refused, that title; empty when it takes it.
QString recusaDoLote(const LoteConta& lote, RIDOzLayoutRemessa layout, TDateTime agora, bool pdf)
{
    QString motivo;
    try {
        conferirLote(lote, layout, agora, pdf);
        return {};
    } catch (const EDatabaseError&) {
        // A database failure concerns the run and not this account, so it goes up unchanged. This
        // handler stands before the general one so that it is not reported as a refusal by the
        // bank.
        throw;
    } catch (const std::exception& e) {
        motivo = mensagemDeExcecao(e);
    }
    const QString conta = QStringLiteral("Remessa do banco %1, conta %2 (código %3)")
                              .arg(lote.nomeBanco.trimmed(), lote.cedente.conta.trimmed())
                              .arg(lote.conta);
    // The whole file was refused, so each title is tried alone, in order, and the search stops at
    // the first that fails. An account of 50 titles may thus be built up to 51 times, but only
    // when it is refused.
    if (lote.titulos.size() > 1) {
        for (const TituloDoBoleto& t : lote.titulos) {
            // The copy keeps the bank, layout and beneficiary. Its list of slips still names the
            // whole batch, which does no harm because the building reads only `titulos`.
            LoteConta um = lote;
            um.titulos = {t};
            try {
                conferirLote(um, layout, agora, pdf);
            } catch (const EDatabaseError&) {
                throw;
            } catch (const std::exception& e) {
                // The reason given is the one this title raised alone, which may differ from the
                // one the whole file raised.
                return conta + QStringLiteral(", título %1 (nosso número %2, boleto %3) não gerada: %4")
                                   .arg(t.dados.numeroDocumento)
                                   .arg(t.dados.nossoNumero)
                                   .arg(t.dados.boleto)
                                   .arg(mensagemDeExcecao(e));
            }
        }
    } else if (lote.titulos.size() == 1) {
        // With a single title there is nothing to search for: the first trial already points at
        // it, and its reason is used as it stands.
        const TituloDoBoleto& t = lote.titulos.front();
        return conta + QStringLiteral(", título %1 (nosso número %2, boleto %3) não gerada: %4")
                           .arg(t.dados.numeroDocumento)
                           .arg(t.dados.nossoNumero)
                           .arg(t.dados.boleto)
                           .arg(motivo);
    }
    // Reached when each title passes alone and only their combination is refused, so just the
    // account is named.
    return conta + QStringLiteral(" não gerada: ") + motivo;
}

// The accounts the bank takes; the refusals of the others, each naming its account.
std::vector<LoteConta> lotesAceitos(const std::vector<LoteConta>& lotes, RIDOzLayoutRemessa layout, TDateTime agora,
                                    QStringList& recusas, bool pdf)
{
    std::vector<LoteConta> r;
    for (const LoteConta& lote : lotes) {
        // An account without titles is neither accepted nor refused, so it yields no empty file
        // and no message.
        if (lote.titulos.empty()) continue;
        // An empty text is the sign of acceptance; the accepted accounts keep the order in which
        // they were read.
        const QString recusa = recusaDoLote(lote, layout, agora, pdf);
        if (recusa.isEmpty()) r.push_back(lote);
        else recusas << recusa;
    }
    return r;
}

// The files of every account of the run, the folders named after the banks.
std::vector<ArquivosDaConta> montarArquivos(const std::vector<LoteConta>& lotes, int numero, RIDOzLayoutRemessa layout,
                                            const QString& raiz, const PedidoRemessa& p)
{
    const QDate hoje = p.agora.toQDate();
    // The month has no leading zero: March 2025 gives "32025" and December 2025 "122025". The
    // year's four digits keep the two parts apart.
    const QString mesAno = QString::number(hoje.month()) + QString::number(hoje.year());
    std::vector<ArquivosDaConta> r;
    // Folder names already used in this run, in upper case, so that two names differing only in
    // case count as the same folder.
    std::set<QString> pastas;
    for (const LoteConta& lote : lotes) {
        RIDOzBoleto b;
        QString nome;
        QByteArray bytes = remessaDoLote(b, lote, numero, layout, p.agora, &nome);
        QString pasta = PastaDoBanco(lote.nomeBanco);
        // Two accounts of one bank would otherwise write the same path, as they share the run's
        // number and month. The first keeps the plain name and the next gets its account code:
        // accounts 3 and 8 of "BANCO X" go to "BANCO X" and "BANCO X_8".
        if (!pastas.insert(pasta.toUpper()).second) {
            pasta += u'_' + QString::number(lote.conta);
            pastas.insert(pasta.toUpper());
        }
        ArquivosDaConta a;
        a.info.conta = lote.conta;
        a.info.titulos = static_cast<int>(lote.titulos.size());
        a.remessa = std::move(bytes);
        // Only the file part of the component's name is used, so a directory in it cannot move the
        // file out of the bank's folder.
        a.info.remessa = raiz + QStringLiteral("/Remessa/") + pasta + u'/' + mesAno + u'/' + QFileInfo(nome).fileName();
        if (p.pdf) {
            // The engine is not named again, yet it must be held in a variable: a discarded return
            // value would be destroyed at once, before GerarPDF runs.
            auto motor = CriarImpressaoBoleto(b, lote.layout);
            // The buffer writes straight into a.pdf, so it has to end with this block, before `a`
            // is moved into the result.
            QBuffer pdf(&a.pdf);
            pdf.open(QIODevice::WriteOnly);
            b.GerarPDF(-1, pdf);
            // Run 15 in March 2025 for "BANCO X" gives "/Pdf/BANCO X/32025/15_32025.pdf" under the
            // root folder. Setting this path is also what marks the PDF as present.
            a.info.pdf = raiz + QStringLiteral("/Pdf/") + pasta + u'/' + mesAno + u'/' + QString::number(numero) + u'_' +
                         mesAno + QStringLiteral(".pdf");
        }
        r.push_back(std::move(a));
    }
    return r;
}

// The files opened and written aside (nothing is visible under the final names until Commit).
std::vector<std::unique_ptr<QSaveFile>> prepararGravacao(const std::vector<ArquivosDaConta>& arquivos)
{
    // The open files are owned by this vector. If a later one cannot be written, the exception
    // destroys them, and a QSaveFile destroyed without a commit discards its temporary file and
    // leaves the final name as it was.
    std::vector<std::unique_ptr<QSaveFile>> r;
    const auto abrir = [&](const QString& caminho, const QByteArray& bytes) {
        // mkpath also succeeds when the folder is already there, so a second run in the same month
        // passes.
        if (!QDir().mkpath(QFileInfo(caminho).absolutePath()))
            throw ERemessaBoleto(QStringLiteral("Diretório inválido: %1").arg(QFileInfo(caminho).absolutePath()));
        auto f = std::make_unique<QSaveFile>(caminho);
        // unbuffered: a write the disk cut short shows in its count (a buffered one is cut at the
        // commit, which still tells success)
        if (!f->open(QIODevice::WriteOnly | QIODevice::Unbuffered) || f->write(bytes) != bytes.size())
            throw ERemessaBoleto(QStringLiteral("Não foi possível gravar o arquivo %1. Verifique se a pasta existe, se há permissão de gravação nela e espaço livre no disco.").arg(caminho));
        r.push_back(std::move(f));
    };
    for (const auto& a : arquivos) {
        abrir(a.info.remessa, a.remessa);
        if (!a.info.pdf.isEmpty()) abrir(a.info.pdf, a.pdf);
    }
    return r;
}

void concluirGravacao(std::vector<std::unique_ptr<QSaveFile>>& arquivos, int numero)
{
    // Files are committed one by one. A failure stops the loop: those already committed stay, the
    // others are dropped with the vector. The run is recorded by then, and so can be produced
    // again by its number.
    for (auto& f : arquivos)
        if (!f->commit())
            throw ERemessaBoleto(QStringLiteral("A remessa Nº %1 foi registrada, mas o arquivo %2 não pôde ser gravado "
                                                "(%3). Gere-a novamente pelo número.")
                                     .arg(numero)
                                     .arg(f->fileName(), f->errorString()));
}

// Counts only the titles in files that were built; the refusals travel beside them, so a run can
// succeed for some accounts and still report the others.
ResultadoRemessa resultadoDaRemessa(int numero, const std::vector<ArquivosDaConta>& arquivos, const QStringList& recusas)
{
    ResultadoRemessa r;
    r.numero = numero;
    r.recusas = recusas;
    for (const auto& a : arquivos) {
        r.titulos += a.info.titulos;
        r.arquivos.push_back(a.info);
    }
    return r;
}

// Counts titles, not slips: a sale's slip with three instalments counts 3, a list slip that sums
// five receivables counts 1.
int contarTitulos(const std::vector<LoteConta>& lotes)
{
    int n = 0;
    for (const auto& l : lotes) n += static_cast<int>(l.titulos.size());
    return n;
}

ResultadoRemessa remessaNova(QSqlDatabase db, const PedidoRemessa& p, RIDOzLayoutRemessa layout, const QString& raiz)
{
    // Stays 0 until the remittance row is inserted, which `gravada` reads as nothing recorded. The
    // number taken is one above the greater of the last row and the series: row 41 with a series
    // at 40 gives 42, and an empty table with an unused series gives 1. It lives outside the
    // transaction's body, like the lists below, because `gravada` and the steps after the commit
    // read it.
    int numero = 0;
    std::vector<ArquivosDaConta> arquivos;
    std::vector<std::unique_ptr<QSaveFile>> gravacao;
    QStringList recusas;
    std::vector<int> marcados;
    // The commit's answer lost on the way (the server committed, the connection fell): the run is
    // read back by its number and its slips, and its files are written as for any run recorded;
    // else the slips would stand sent with no file for the bank, and the next run find nothing.
    const auto gravada = [&] {
        // The run counts as recorded only if each marked slip carries this number: with 5 slips
        // marked, a count of 4 is a no. With no number or no marks the database is not asked.
        return numero > 0 && !marcados.empty() &&
               funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM boletos WHERE numero_remessa = :pNum AND "
                                                "remessa_gerada = 'S' AND lancamento = ANY(CAST(:pChaves AS integer[]))"),
                                 {{QStringLiteral(":pNum"), numero}, {QStringLiteral(":pChaves"), chavesRemessa(marcados)}}, db)
                       .toInt() == static_cast<int>(marcados.size());
    };
    funcoes::EmTransacaoConferida(db, [&] {
        // The lists start empty on each entry. `marcados` is appended to, so leftovers from an
        // earlier pass would double its keys, and the count in `gravada` could no longer match.
        gravacao.clear();
        marcados.clear();
        // Remittance numbers and the marks of the slips are serial across stations.
        funcoes::ValorSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('boletos.remessa'))"), {}, db);
        // Locks the unsent slips in a fixed order. ExcluirBoleto locks its slip the same way, so a
        // deletion either ends before the slips are read or waits for the run and then finds the
        // slip sent.
        QSqlQuery trava(db);
        funcoes::Executa(trava, QStringLiteral("SELECT lancamento FROM boletos WHERE COALESCE(remessa_gerada, 'N') = 'N' "
                                               "AND excluido = false AND codigo_conta > 0 ORDER BY lancamento FOR UPDATE"));
        // Read after the locks are held, so that under PostgreSQL's default isolation a change
        // made while waiting for them is seen.
        const std::vector<LoteConta> todos = LerLotes(db, ModoLeitura::Nova);
        if (contarTitulos(todos) == 0) throw ERemessaBoleto(QStringLiteral("Não há boletos para gerar a remessa."));
        // Each account's file is its own unit: one the bank refuses is left out, its slips unmarked,
        // and named; a run that writes no file takes no remittance number.
        recusas.clear();
        // The refusals are collected before a number is taken. If no account is left, the
        // exception undoes the transaction and its message lists them, one to a line.
        const std::vector<LoteConta> lotes = lotesAceitos(todos, layout, p.agora, recusas, p.pdf);
        if (lotes.empty()) throw ERemessaBoleto(recusas.join(QStringLiteral("\r\n")));
        // One instant dates both the remittance row and the slips, so the two agree.
        const QDateTime agora = p.agora.toQDateTime();
        // The next number after the last file written (or the series' own last number), under the
        // run's lock and without advancing the series: a run that fails after taking its number
        // leaves no gap for the bank to see. The series learns the number once the run commits.
        numero = funcoes::ValorSQL(QStringLiteral("INSERT INTO remessas (lancamento, data_gerado, hora_gerado, "
                                                  "total_boletos_gerados) SELECT GREATEST(COALESCE(max(lancamento), 0), "
                                                  "COALESCE(pg_sequence_last_value(CAST(pg_get_serial_sequence('remessas', "
                                                  "'lancamento') AS regclass)), 0)) + 1, :pData, :pHora, 0 FROM remessas "
                                                  "RETURNING lancamento"),
                                   {{QStringLiteral(":pData"), agora.date()}, {QStringLiteral(":pHora"), agora.time()}}, db)
                     .toInt();
        // Built anew because the number goes into the file's name and is passed to the component;
        // the trial's bytes were made with number 1.
        arquivos = montarArquivos(lotes, numero, layout, raiz, p);
        // Takes the slips' keys only from the accepted accounts, so the slips of a refused one
        // stay unsent and come up again in the next run.
        for (const auto& l : lotes) marcados.insert(marcados.end(), l.boletos.begin(), l.boletos.end());
        // Each statement below picks from this list only the placeholders it names, by position: 0
        // the number, 1 the keys, 2 the instant, 3 the total. Reordering it means changing those
        // indexes too.
        const funcoes::Parametros par{{QStringLiteral(":pNum"), numero},
                                      {QStringLiteral(":pChaves"), chavesRemessa(marcados)},
                                      {QStringLiteral(":pAgora"), agora},
                                      {QStringLiteral(":pTotal"), contarTitulos(lotes)}};
        funcoes::ExecuteSQL(QStringLiteral("UPDATE boletos SET remessa_gerada = 'S', numero_remessa = :pNum, "
                                           "data_remessa_gerada = :pAgora WHERE lancamento = ANY(CAST(:pChaves AS "
                                           "integer[]))"),
                            {par[0], par[1], par[2]}, db);
        // Receivables already paid are left as they are. This mark takes the others out of the
        // next new run, and a repeated run requires it to find them.
        funcoes::ExecuteSQL(QStringLiteral("UPDATE receber SET boleto_gerado = 'S' WHERE boleto_referencia = "
                                           "ANY(CAST(:pChaves AS integer[])) AND recebido = 'N'"),
                            {par[1]}, db);
        // The row was inserted with a total of 0; this sets the count of titles in the accepted
        // files.
        funcoes::ExecuteSQL(QStringLiteral("UPDATE remessas SET total_boletos_gerados = :pTotal WHERE lancamento = :pNum"),
                            {par[0], par[3]}, db);
        // The last step inside the transaction: a missing folder or a full disk throws here, while
        // the marks and the number can still be rolled back.
        gravacao = prepararGravacao(arquivos);
    }, gravada);
    // The run stands: its files land first, whatever happens to the connection next.
    concluirGravacao(gravacao, numero);
    // Only a help to the series (the next run numbers after the last row anyway): its failure,
    // the connection falling right after the commit, leaves the run done as it is.
    try {
        // PostgreSQL does not undo setval on a rollback, which is why it waits for the commit.
        // After run 42 the series would hand out 43.
        funcoes::ValorSQL(QStringLiteral("SELECT setval(pg_get_serial_sequence('remessas', 'lancamento'), :pNum)"),
                          {{QStringLiteral(":pNum"), numero}}, db);
    } catch (const EDatabaseError&) {
    }
    return resultadoDaRemessa(numero, arquivos, recusas);
}

// Needs no transaction, since it takes no number and changes no row. The same trial is made as for
// a new run, with the layout settings in force now.
ResultadoRemessa remessaRepetida(QSqlDatabase db, const PedidoRemessa& p, RIDOzLayoutRemessa layout, const QString& raiz)
{
    // Only receivables still unpaid are read, so a repeated file may hold fewer titles than the
    // first one did.
    const std::vector<LoteConta> todos = LerLotes(db, ModoLeitura::Repetida, p.repetir);
    if (contarTitulos(todos) == 0)
        throw ERemessaBoleto(QStringLiteral("Nenhum boleto em aberto tem a remessa Nº %1.").arg(p.repetir));
    QStringList recusas;
    const std::vector<LoteConta> lotes = lotesAceitos(todos, layout, p.agora, recusas, p.pdf);
    if (lotes.empty()) throw ERemessaBoleto(recusas.join(QStringLiteral("\r\n")));
    // The month's folder comes from the current instant, not from the first run: repeated in the
    // same month the file replaces the earlier one, in a later month it goes to another folder.
    const auto arquivos = montarArquivos(lotes, p.repetir, layout, raiz, p);
    auto gravacao = prepararGravacao(arquivos);
    concluirGravacao(gravacao, p.repetir);
    return resultadoDaRemessa(p.repetir, arquivos, recusas);
}

// The component of the slips named, with its print engine.
struct ImpressaoDosBoletos {
    // Declared before the engine, so it is destroyed after it: the engine is created over this
    // component and must not outlive it.
    RIDOzBoleto boleto;
    std::unique_ptr<RIDOzBoletoFCFortes> motor;
};

std::unique_ptr<ImpressaoDosBoletos> montarImpressao(QSqlDatabase db, const std::vector<int>& boletos, TDateTime agora)
{
    // The remittance number is not used in this mode. Keys that match nothing are passed over
    // without an error, as long as one slip is found.
    const auto lotes = LerLotes(db, ModoLeitura::Avulsa, 0, boletos);
    if (contarTitulos(lotes) == 0) throw ERemessaBoleto(QStringLiteral("Nenhum boleto encontrado para imprimir."));
    // A component is set up for one bank and one beneficiary, so slips of two accounts cannot
    // share it.
    if (lotes.size() > 1)
        throw ERemessaBoleto(QStringLiteral("Os boletos escolhidos são de contas diferentes: escolha os de uma conta."));
    // The component is created on the heap first and stays at that address, because the engine is
    // made from a reference to it; moving the pointer to the caller does not move the component.
    // The builder `m` may go, as it holds only a reference.
    auto r = std::make_unique<ImpressaoDosBoletos>();
    MontadorBoleto m(r->boleto);
    r->motor = MontarImpressaoLote(m, lotes.front(), agora);
    return r;
}

}  // namespace

// Returns one batch per account and, inside it, one title per receivable, except for list slips,
// whose receivables are summed into a single title.
std::vector<LoteConta> LerLotes(QSqlDatabase db, ModoLeitura modo, int numeroRemessa, const std::vector<int>& boletos)
{
    // The inner joins drop a slip whose account does not exist or that has no receivable. The
    // lateral query brings at most one instalment per receivable, the lowest, so a receivable
    // found twice in vendas3 does not become two titles. Columns of the other tables get a prefix
    // because b.* has names such as `vencimento` of its own.
    QString sql = QStringLiteral(
        "SELECT b.*, c.nome_banco AS c_nome_banco, c.codigo_transmissao AS c_codigo_transmissao, c.operacao AS c_operacao, COALESCE(c.cnab_remessa, 0) AS c_cnab, r.lancamento AS r_lancamento, r.valor AS r_valor, r.vencimento AS "
        "r_vencimento, r.emissao AS r_emissao, r.nosso_numero AS r_nosso_numero, v.numero_parcela AS v_parcela FROM "
        "boletos b JOIN contas c ON c.codigo = b.codigo_conta JOIN receber r ON r.boleto_referencia = b.lancamento "
        "LEFT JOIN LATERAL (SELECT numero_parcela FROM vendas3 WHERE receber = r.lancamento ORDER BY numero_parcela "
        "LIMIT 1) v ON true WHERE b.excluido = false AND b.codigo_conta > 0");
    funcoes::Parametros p;
    switch (modo) {
    case ModoLeitura::Nova:
        // Both the receivable and the slip must be unsent, and the receivable unpaid and meant to
        // have a slip.
        sql += QStringLiteral(" AND r.recebido = 'N' AND COALESCE(r.boleto_gerado, 'N') = 'N' AND r.gerar_boleto = 'S' "
                              "AND COALESCE(b.remessa_gerada, 'N') = 'N'");
        break;
    case ModoLeitura::Repetida:
        sql += QStringLiteral(" AND r.recebido = 'N' AND r.boleto_gerado = 'S' AND r.gerar_boleto = 'S' AND "
                              "b.remessa_gerada = 'S' AND b.numero_remessa = :pNumeroRemessa");
        p.emplace_back(QStringLiteral(":pNumeroRemessa"), numeroRemessa);
        break;
    case ModoLeitura::Avulsa:
        // Printing asks only for the slips named: paid or already sent ones are printed too, but
        // deleted ones are not.
        sql += QStringLiteral(" AND b.lancamento = ANY(CAST(:pChaves AS integer[]))");
        p.emplace_back(QStringLiteral(":pChaves"), chavesRemessa(boletos));
        break;
    }
    // The loop below depends on this order: it compares each row only with the last account and
    // the last slip, so rows of one account that were not together would open a second batch for
    // it.
    sql += QStringLiteral(" ORDER BY b.codigo_conta, b.lancamento, v.numero_parcela, r.vencimento, r.lancamento");
    QSqlQuery q(db);
    // Makes numeric columns arrive as text, so amounts reach Currency::fromString without passing
    // through a double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, sql, p);
    std::vector<LoteConta> lotes;
    int boletoAtual = 0;
    TituloDoBoleto* somaLista = nullptr;  // the one title of a list slip, summing its receivables
    while (q.next()) {
        const QSqlRecord r = q.record();
        const int conta = r.value(QStringLiteral("codigo_conta")).toInt();
        const int boleto = r.value(QStringLiteral("lancamento")).toInt();
        // The first slip of an account supplies the beneficiary and the print layout for the whole
        // batch; the later slips' copies of them are not read.
        if (lotes.empty() || lotes.back().conta != conta) {
            LoteConta l;
            l.conta = conta;
            l.nomeBanco = textoRemessa(r, "c_nome_banco");
            l.cedente = beneficiarioDaLinha(r);
            l.cedente.codigoTransmissao = textoRemessa(r, "c_codigo_transmissao");
            l.cedente.operacao = textoRemessa(r, "c_operacao");
            l.cnab = r.value(QStringLiteral("c_cnab")).toInt();
            l.layout = textoRemessa(r, "layout").trimmed();
            lotes.push_back(std::move(l));
        }
        LoteConta& lote = lotes.back();
        // A slip with several receivables comes as several rows but enters `boletos` once, which
        // keeps the key count right for the check after the commit.
        const bool novoBoleto = boleto != boletoAtual;
        if (novoBoleto) {
            boletoAtual = boleto;
            somaLista = nullptr;
            lote.boletos.push_back(boleto);
        }
        const Currency valor = Currency::fromString(textoRemessa(r, "r_valor"));
        const int venda = r.value(QStringLiteral("numero_venda")).toInt();
        const bool lista = r.value(QStringLiteral("gerar_um_boleto")).toBool();
        // List slip 120 with receivables of 100.00, 50.00 and 25.00 gives one title of 175.00. The
        // first row creates it, with its payer and bank number, and the next rows only add their
        // value.
        if (lista && venda <= 0 && somaLista) {
            somaLista->dados.valor += valor;
            continue;
        }
        TituloDoBoleto t;
        t.ajustes = AjustesDoRegistro(r);
        DadosTitulo& d = t.dados;
        d.boleto = boleto;
        d.pagador = pagadorDaLinha(r);
        // The bank's number belongs to the receivable, so each instalment of a sale's slip has its
        // own.
        d.nossoNumero = r.value(QStringLiteral("r_nosso_numero")).toLongLong();
        d.valor = valor;
        d.totalParcelas = 1;
        d.parcela = 1;
        if (venda > 0) {
            const int parcela = r.value(QStringLiteral("v_parcela")).toInt();
            // Sale 350, instalment 2, gives the document number "350-2". A receivable not found in
            // vendas3 gives instalment 0.
            d.numeroDocumento = QString::number(venda) + u'-' + QString::number(parcela);
            d.parcela = parcela;
            // The total is never below the instalment itself: instalment 3 with a NULL or smaller
            // `parcela_fim` gives 3.
            d.totalParcelas = std::max(parcela, r.value(QStringLiteral("parcela_fim")).toInt());
            d.vencimento = r.value(QStringLiteral("r_vencimento")).toDate();
            d.emissao = r.value(QStringLiteral("r_emissao")).toDate();
        } else if (lista) {
            // The sum of several receivables has no single due date among them, so the slip's own
            // dates are used.
            d.numeroDocumento = QString::number(boleto);
            d.vencimento = r.value(QStringLiteral("vencimento")).toDate();
            d.emissao = r.value(QStringLiteral("emissao")).toDate();
        } else {
            // Neither a sale nor a list: each receivable is a title with its own dates, and those
            // of one slip share the slip's number as document number.
            d.numeroDocumento = QString::number(boleto);
            d.vencimento = r.value(QStringLiteral("r_vencimento")).toDate();
            d.emissao = r.value(QStringLiteral("r_emissao")).toDate();
        }
        lote.titulos.push_back(std::move(t));
        // The pointer aims into the vector, which a push_back could reallocate. It holds because
        // the other rows of the same list slip only add to the title, and the first row of the
        // next slip clears it before anything is pushed.
        if (lista && venda <= 0) somaLista = &lote.titulos.back();
    }
    return lotes;
}

void MontarLote(MontadorBoleto& m, const LoteConta& lote, TDateTime agora)
{
    // a slip or remittance without the beneficiary's identity is refused before anything is built
    if (const QString falta = FaltaNoBeneficiario(lote.cedente, lote.conta); !falta.isEmpty()) throw ERemessaBoleto(falta);
    // Must come before the titles are added, as it empties the component's list; building twice on
    // one component therefore does not double the titles.
    m.Preparar(lote.nomeBanco, lote.layout, lote.cedente);
    for (const auto& t : lote.titulos) m.Adicionar(t.ajustes, t.dados, agora);
}

std::unique_ptr<RIDOzBoletoFCFortes> MontarImpressaoLote(MontadorBoleto& m, const LoteConta& lote, TDateTime agora)
{
    // Set before the batch is built, so the component's own readings of the time agree with the
    // processing date given to the titles.
    m.Componente().Relogio = [agora] { return agora; };
    MontarLote(m, lote, agora);
    auto motor = CriarImpressaoBoleto(m.Componente(), lote.layout);
    motor->MostrarPreview = false;
    return motor;
}

void EnviarTitulosPorEmail(RIDOzBoleto& boleto, RIDOzBoletoFCFortes& motor, const QString& nomePdf, const QString& para,
                           const QString& assunto, const QString& mensagem, ServicoEmailBoleto& servico)
{
    // The folder and the PDF in it are deleted when this function returns, so the service must
    // have finished with the file by the end of EnviarEmail.
    QTemporaryDir pasta;
    if (!pasta.isValid()) throw ERemessaBoleto(QStringLiteral("Não foi possível criar a pasta temporária do boleto."));
    motor.setNomeArquivo(pasta.filePath(nomePdf));
    // The service belongs to the caller and may be gone after this call. The former pointer is put
    // back on both ways out, success and exception, so the component does not keep one that
    // dangles.
    ServicoEmailBoleto* antes = boleto.MAIL;
    boleto.MAIL = &servico;
    const QStringList linhas{mensagem};
    try {
        boleto.EnviarEmail(para, assunto, {}, QString(), true, &linhas);
    } catch (...) {
        boleto.MAIL = antes;
        throw;
    }
    boleto.MAIL = antes;
}

// Turns a bank's name into a single folder name. ".." ends up empty and becomes "BANCO", so the
// name cannot lead out of the root folder.
QString PastaDoBanco(const QString& nomeBanco)
{
    QString r;
    // Separators and the drive colon are removed, not replaced: "A/B" gives "AB", one folder and
    // not two.
    for (const QChar c : nomeBanco)
        if (c != u'/' && c != u'\\' && c != u':' && c.category() != QChar::Other_Control) r += c;
    r = r.trimmed();
    while (r.startsWith(u'.')) r.remove(0, 1);
    while (r.endsWith(u'.')) r.chop(1);
    // Taking off the dots can uncover a blank: "A ." becomes "A " and needs this second trim.
    r = r.trimmed();
    return r.isEmpty() ? QStringLiteral("BANCO") : r;
}

QString PastaBancos(QSqlDatabase db, int estacao, const QString& padrao)
{
    const QString atual = funcoes::ValorSQL(QStringLiteral("SELECT path_bancos FROM parametros_boleto WHERE estacao = :pEst"),
                                            {{QStringLiteral(":pEst"), estacao}}, db)
                              .toString()
                              .trimmed();
    // A folder set but not there (an unmounted share) is an error: files written elsewhere would be
    // lost to whoever sends them, and the setting is the user's to change.
    if (!atual.isEmpty()) {
        // Returned with forward slashes, since the paths of the files are put together with "/".
        if (QFileInfo(atual).isDir()) return QDir::fromNativeSeparators(atual);
        throw ERemessaBoleto(QStringLiteral("A pasta dos arquivos de bancos \"%1\" (parâmetros do boleto) não existe ou "
                                            "não está acessível: verifique se a unidade está conectada. Nenhuma remessa "
                                            "foi gerada.")
                                 .arg(QDir::toNativeSeparators(atual)));
    }
    // With no folder set, the default one is created if needed, unlike a set folder, which must
    // already exist.
    if (!QDir().mkpath(padrao)) throw ERemessaBoleto(QStringLiteral("Diretório inválido: %1").arg(padrao));
    return padrao;
}

ResultadoRemessa GerarRemessa(QSqlDatabase db, const PedidoRemessa& p)
{
    // Layout and folder are settled first, so an unreachable folder ends the request before a lock
    // or a number is taken.
    const RIDOzLayoutRemessa layout = layoutDaEstacao(db, p.estacao);
    const QString raiz = PastaBancos(db, p.estacao, p.pastaPadrao);
    try {
        // A `repetir` of 0 or less means a new run; a positive one is the number of the run to
        // produce again.
        return p.repetir > 0 ? remessaRepetida(db, p, layout, raiz) : remessaNova(db, p, layout, raiz);
    } catch (const ERemessaBoleto&) {
        // The two specific handlers come before the one for Exception: a refusal keeps its type,
        // and a database error is not disguised as one. What remains, such as an error from the
        // component, reaches the caller as ERemessaBoleto with the same text.
        throw;
    } catch (const EDatabaseError&) {
        throw;
    } catch (const Exception& e) {
        throw ERemessaBoleto(e.Message());
    }
}

QByteArray PdfDosBoletos(QSqlDatabase db, const std::vector<int>& boletos, TDateTime agora)
{
    // Held in a variable so that the component and its engine both live until the PDF is complete.
    auto imp = montarImpressao(db, boletos, agora);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    imp->boleto.GerarPDF(-1, buf);
    return bytes;
}

void ImprimirBoletos(QSqlDatabase db, const std::vector<int>& boletos, TDateTime agora)
{
    // The temporary lives until the end of this statement, so the component and engine outlast the
    // printing.
    montarImpressao(db, boletos, agora)->boleto.Imprimir(-1);
}

QString EmailDoBoleto(QSqlDatabase db, int boleto)
{
    // A slip may have several receivables; the client of the first one is taken. Without a
    // receivable or a client the result is empty.
    return funcoes::ValorSQL(QStringLiteral("SELECT clientes.email FROM clientes, receber WHERE receber.codigo_cliente = "
                                            "clientes.codigo AND receber.boleto_referencia = :nCod ORDER BY "
                                            "receber.lancamento LIMIT 1"),
                             {{QStringLiteral(":nCod"), boleto}}, db)
        .toString()
        .trimmed();
}

QString AssuntoPadraoEmail(QSqlDatabase db, int estacao)
{
    // Of several stores at the station the lowest `loja` is used. With none, the subject is just
    // "Boleto - ".
    const QString nome = funcoes::ValorSQL(QStringLiteral("SELECT emitente_nomefantasia FROM parametros_nota WHERE estacao "
                                                          "= :pEst ORDER BY loja LIMIT 1"),
                                           {{QStringLiteral(":pEst"), estacao}}, db)
                             .toString();
    return QStringLiteral("Boleto - ") + nome;
}

void EnviarBoletoPorEmail(QSqlDatabase db, int boleto, const QString& para, const QString& assunto,
                          const QString& mensagem, ServicoEmailBoleto& servico, TDateTime agora)
{
    // A single slip never mixes accounts, so the error left to expect from the reading is a slip
    // not found, raised before the temporary folder is created. Slip 120 is attached as
    // "boleto_120.pdf".
    auto imp = montarImpressao(db, {boleto}, agora);
    EnviarTitulosPorEmail(imp->boleto, *imp->motor, QStringLiteral("boleto_%1.pdf").arg(boleto), para, assunto, mensagem,
                          servico);
}

// An empty answer means the slip comes from no sale and there is nothing to ask. The row is read
// without a lock, so ExcluirBoleto checks again that the slip still exists.
QString PerguntaExclusaoVenda(QSqlDatabase db, int boleto)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT COALESCE(numero_venda, 0), excluido FROM boletos WHERE lancamento = :pB"),
                     {{QStringLiteral(":pB"), boleto}});
    if (!q.next() || q.value(1).toBool())
        throw ERemessaBoleto(QStringLiteral("O boleto Nº %1 não existe ou já foi excluído.").arg(boleto));
    const int venda = q.value(0).toInt();
    return venda > 0 ? QStringLiteral("Deseja retirar a venda de Nº %1, da remessa ?").arg(venda) : QString();
}

// The slip's row stays, flagged as deleted, and its receivables are released. `listadoComoEnviado`
// says how the caller's list showed the slip: only `false` brings the refusal of a slip sent
// meanwhile, while `true` or no value deletes a sent slip too.
void ExcluirBoleto(QSqlDatabase db, int boleto, const QString& usuario, const QDateTime& agora,
                   std::optional<bool> listadoComoEnviado)
{
    // Composed once, outside the transaction, because `gravada` looks for exactly this text. Date
    // and time are joined without a blank: "01/03/202514:05:09".
    const QString historico = QStringLiteral("Excluido por :") + usuario + QStringLiteral(" Data: ") +
                              agora.date().toString(QStringLiteral("dd/MM/yyyy")) +
                              agora.time().toString(QStringLiteral("HH:mm:ss"));
    // The commit's answer lost on the way: the slip found deleted with this note is the delete done,
    // not an error over a slip the list, read again, no longer shows.
    const auto gravada = [&] {
        return funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM boletos WHERE lancamento = :pB AND excluido = true AND "
                                                "historico = :pH"),
                                 {{QStringLiteral(":pB"), boleto}, {QStringLiteral(":pH"), historico}}, db)
            .isValid();
    };
    funcoes::EmTransacaoConferida(db, [&] {
        QSqlQuery q(db);
        // FOR UPDATE waits for a remittance run that holds the slip, so the sent mark tested below
        // is the one that run left.
        funcoes::Executa(q,
                         QStringLiteral("SELECT excluido, COALESCE(remessa_gerada, 'N') = 'S', COALESCE(numero_remessa, 0) "
                                        "FROM boletos WHERE lancamento = :pB FOR UPDATE"),
                         {{QStringLiteral(":pB"), boleto}});
        if (!q.next() || q.value(0).toBool())
            throw ERemessaBoleto(QStringLiteral("O boleto Nº %1 não existe ou já foi excluído.").arg(boleto));
        // Chosen from the slips not sent, it was sent at another station meanwhile: the bank holds
        // it now, and its receivables freed for a new slip would stand on two titles at the bank.
        if (listadoComoEnviado && !*listadoComoEnviado && q.value(1).toBool())
            throw ERemessaBoleto(QStringLiteral("O boleto Nº %1 foi enviado ao banco na remessa %2 desde que a lista foi "
                                                "carregada. A lista foi atualizada; confira e exclua novamente. Nada foi "
                                                "excluído.")
                                     .arg(boleto)
                                     .arg(q.value(2).toInt()));
        funcoes::ExecuteSQL(QStringLiteral("UPDATE boletos SET excluido = true, historico = :pH WHERE lancamento = :pB"),
                            {{QStringLiteral(":pH"), historico}, {QStringLiteral(":pB"), boleto}}, db);
        // Clearing the reference takes the receivables out of the joins used for remittances and
        // lists. Paid ones are released as well, since `recebido` is not tested.
        funcoes::ExecuteSQL(QStringLiteral("UPDATE receber SET gerar_boleto = 'N', boleto_referencia = NULL WHERE "
                                           "boleto_referencia = :pB"),
                            {{QStringLiteral(":pB"), boleto}}, db);
    }, gravada);
}

std::vector<QVariantList> BoletosDaGeracao(QSqlDatabase db, VisaoBoletos visao)
{
    // the receivables each view counts are the ones the remittance of that view would read
    QString condicao;
    switch (visao) {
    case VisaoBoletos::NaoGerados:
        // Paid receivables are left out of the sum: a slip of three instalments of 100.00 with one
        // paid shows 200.00 here and 300.00 among all slips.
        condicao = QStringLiteral(" AND r.recebido = 'N' AND COALESCE(r.boleto_gerado, 'N') = 'N' AND "
                                  "COALESCE(b.remessa_gerada, 'N') = 'N'");
        break;
    case VisaoBoletos::Gerados:
        // `recebido` is not tested here, so a sent slip stays in this view, with its full value,
        // after it is paid.
        condicao = QStringLiteral(" AND r.boleto_gerado = 'S' AND b.remessa_gerada = 'S'");
        break;
    case VisaoBoletos::Todos: break;
    }
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // One row per slip. The due date is the slip's own for a list slip and otherwise the earliest
    // among the receivables the view counts. Grouping by b.lancamento alone covers the other
    // columns of `boletos` only as long as it is the table's primary key.
    funcoes::Executa(q, QStringLiteral(
                            "SELECT b.lancamento, b.codigo_conta, c.nome_banco, b.sacado_nome, COALESCE(b.numero_venda, 0), "
                            "CASE WHEN COALESCE(b.gerar_um_boleto, false) AND COALESCE(b.numero_venda, 0) <= 0 THEN "
                            "b.vencimento ELSE min(r.vencimento) END, sum(r.valor), string_agg(DISTINCT r.nosso_numero::text, ', '), "
                            "COALESCE(b.remessa_gerada, 'N'), COALESCE(b.numero_remessa, 0), b.parcela_ini, b.parcela_fim "
                            "FROM boletos b JOIN contas c ON c.codigo = b.codigo_conta JOIN receber r ON "
                            "r.boleto_referencia = b.lancamento WHERE b.excluido = false AND r.gerar_boleto = 'S'")
                            + condicao + QStringLiteral(" GROUP BY b.lancamento, c.nome_banco ORDER BY b.lancamento"));
    std::vector<QVariantList> r;
    while (q.next()) {
        QVariantList l;
        // The 12 matches the columns selected above, and callers get them by position: a column
        // added there needs this count raised, and one inserted in the middle shifts those after
        // it.
        for (int c = 0; c < 12; ++c) l << q.value(c);
        r.push_back(std::move(l));
    }
    return r;
}

}  // namespace Boletos
