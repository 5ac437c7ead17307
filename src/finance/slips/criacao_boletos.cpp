/*
 * Lists open receivables for a choice and turns the chosen ones into bank slips. CriarBoletos
 * drives the run: it refuses bad requests first, reserves title numbers, and then in one
 * transaction locks the receivables, inserts the slip rows and points each receivable at its slip.
 * The steps hand each other parallel vectors, so position i must mean the same payer, slip and
 * number in all of them. Refusals are thrown as ECriacaoBoleto with the text to show.
 */
#include "finance/slips/criacao_boletos.h"

#include "finance/core/nosso_numero.h"
#include "finance/slips/ajustes_boleto.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <map>
#include <set>

namespace Boletos {

namespace {

// An invalid date becomes a null that still carries the date type, so the CAST to DATE in the
// INSERT stores NULL.
QVariant dataDaCriacao(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); }

// Both the row lock and the check after a lost commit take their keys from here, so they look at
// the same set of receivables.
QString chavesDaCriacao(const std::vector<ReceberCandidato>& lista)
{
    std::vector<qint64> l;
    for (const auto& r : lista) l.push_back(r.lancamento);
    return funcoes::ListaInteiros(l);
}

// The receivables of the list locked in key order, each still open, off any slip and as listed.
void travarReceberDaCriacao(QSqlDatabase db, const std::vector<ReceberCandidato>& lista)
{
    QSqlQuery q(db);
    // Numerics then arrive as text and not as doubles, which the exact comparison of amounts below
    // depends on.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // The fixed lock order keeps two stations with overlapping lists from deadlocking: lists 5, 9
    // and 9, 5 both take 5 first, so one simply waits for the other.
    funcoes::Executa(q,
                     QStringLiteral("SELECT lancamento, valor, recebido, COALESCE(gerar_boleto, 'N') FROM receber WHERE "
                                    "lancamento = ANY(CAST(:pChaves AS integer[])) ORDER BY lancamento FOR UPDATE"),
                     {{QStringLiteral(":pChaves"), chavesDaCriacao(lista)}});
    // Holds pointers into the caller's list, which outlives this call. The lookup by at() finds
    // its key because the query returns only keys taken from that list.
    std::map<int, const ReceberCandidato*> porChave;
    for (const auto& r : lista) porChave[r.lancamento] = &r;
    // A deleted receivable gives no row and no error, so it shows only as a key that was never
    // seen.
    std::set<int> vistos;
    while (q.next()) {
        const int chave = q.value(0).toInt();
        vistos.insert(chave);
        const ReceberCandidato& r = *porChave.at(chave);
        // Anything but 'N' refuses, a null included, since it reads as an empty text. Candidatos
        // does not list such rows either.
        if (q.value(2).toString().trimmed() != QLatin1String("N"))
            throw ECriacaoBoleto(QStringLiteral("A conta Nº %1 já foi recebida; atualize a lista.").arg(chave));
        if (q.value(3).toString().trimmed() != QLatin1String("N"))
            throw ECriacaoBoleto(QStringLiteral("A conta Nº %1 já está em outro boleto; atualize a lista.").arg(chave));
        // Compares the amount under the lock with the one the user saw: listed at 150.00 and now
        // 149.90, the run stops.
        if (Currency::fromString(q.value(1).toString()) != r.valor)
            throw ECriacaoBoleto(
                QStringLiteral("A conta Nº %1 foi alterada desde que foi listada; atualize a lista.").arg(chave));
    }
    // The map walks in key order, so with several receivables gone the lowest key is the one
    // named.
    for (const auto& [chave, r] : porChave)
        if (!vistos.count(chave))
            throw ECriacaoBoleto(QStringLiteral("A conta Nº %1 não existe mais; atualize a lista.").arg(chave));
}

// The settings typed for the slips each within its column of `boletos` (the widths read from the
// database), else the field named in Portuguese before anything is written.
void conferirLargurasDaCriacao(QSqlDatabase db, const AjustesBoleto& a)
{
    // The column name must be in lower case to match the keys of the width map; the other name is
    // UTF-8 text for the message.
    struct Campo {
        const char* coluna;
        const char* nome;
        QString valor;
    };
    // With several fields too long, the first in this order is the one reported.
    const Campo campos[] = {{"mensagem_local_pagamento", "Local de pagamento", a.localPagamento},
                            {"especie", "Espécie", a.especie},
                            {"moeda", "Moeda", a.moeda},
                            {"aceite", "Aceite", a.aceite},
                            {"carteira", "Carteira", a.carteira},
                            {"modalidade", "Modalidade", a.modalidade},
                            {"mensagem", "Mensagem", a.mensagem},
                            {"instrucao1", "Instrução 1", a.instrucao1},
                            {"instrucao2", "Instrução 2", a.instrucao2},
                            {"instrucao3", "Instrução 3", a.instrucao3},
                            {"layout", "Layout", a.layout}};
    QSqlQuery q(db);
    // Only schemas on the search path count. Columns without a declared length are left out here
    // and so have no limit below.
    funcoes::Executa(q, QStringLiteral("SELECT column_name, character_maximum_length FROM information_schema.columns WHERE "
                                       "table_schema = ANY (current_schemas(false)) AND table_name = 'boletos' AND "
                                       "character_maximum_length IS NOT NULL"));
    std::map<QString, int> larguras;
    while (q.next()) larguras[q.value(0).toString().toLower()] = q.value(1).toInt();
    for (const Campo& c : campos) {
        const auto l = larguras.find(QLatin1String(c.coluna));
        // A value exactly as long as the column passes. The size counts UTF-16 units, so a
        // character outside the basic plane counts as two here and one in the database; the check
        // can only be the stricter of the two.
        if (l != larguras.end() && c.valor.size() > l->second)
            throw ECriacaoBoleto(QStringLiteral("O campo \"%1\" tem %2 caracteres; o boleto guarda até %3. Corrija e gere "
                                                "novamente.")
                                     .arg(QString::fromUtf8(c.nome))
                                     .arg(c.valor.size())
                                     .arg(l->second));
    }
}

// The slip rows, one per payer of `clientes` in order, in one statement: the settings, the
// beneficiary from the account and the emitter, the payer from the customer; their keys in order.
std::vector<int> gravarBoletosDaCriacao(QSqlDatabase db, const PedidoCriacao& p, const std::vector<qint64>& clientes)
{
    QSqlQuery q(db);
    // The settings' columns, markers and parameters come from three separate helpers and must
    // agree in number and order, as the INSERT below joins them with its own.
    funcoes::Parametros par = ParametrosAjustes(p.ajustes);
    par.emplace_back(QStringLiteral(":pUm"), p.umBoleto);
    // Only the single slip has a due date and issue date of its own; with one slip per receivable
    // both columns stay null.
    par.emplace_back(QStringLiteral(":pVenc"), dataDaCriacao(p.umBoleto ? p.vencimento : QDate()));
    par.emplace_back(QStringLiteral(":pEmis"), dataDaCriacao(p.umBoleto ? p.hoje : QDate()));
    par.emplace_back(QStringLiteral(":pClientes"), funcoes::ListaInteiros(clientes));
    par.emplace_back(QStringLiteral(":pConta"), p.ajustes.codigoConta);
    par.emplace_back(QStringLiteral(":pEst"), p.estacao);
    // WITH ORDINALITY gives one row per position, not per distinct customer: payers 7, 7, 3 make
    // three slips. The left joins keep a slip's row even when the account, customer or station is
    // not found, with nulls in its columns, and LIMIT 1 keeps several parameter rows of a station
    // from multiplying the slips. A payer whose pessoa is neither 'F' nor 'J' gets a null
    // document.
    funcoes::Executa(
        q,
        QStringLiteral("INSERT INTO boletos (") + ColunasAjustes() +
            QStringLiteral(
                ", parcela_ini, parcela_fim, gerar_um_boleto, vencimento, emissao, cedente_numero_agencia, "
                "cedente_digito_agencia, cedente_numero_conta, cedente_digito_conta, cedente_codigo, cedente_codigo_convenio, "
                "cedente_pessoa, cedente_nome_cidade, cedente_nome_estado, cedente_cpf_cnpj, cedente_nome, cedente_bairro, "
                "cedente_complemento, cedente_logradouro, cedente_telefone, cedente_cep, sacado_nome, sacado_endereco, "
                "sacado_numero, sacado_bairro, sacado_nome_cidade, sacado_nome_estado, sacado_complemento, sacado_email, "
                "sacado_telefone, sacado_pessoa, sacado_cep, sacado_cnpjcpf) SELECT ") +
            MarcadoresAjustes() +
            QStringLiteral(", 1, 1, CAST(:pUm AS BOOLEAN), "
                "CAST(:pVenc AS DATE), CAST(:pEmis AS DATE), c.numero_agencia, c.digito_agencia, c.n_conta, c.digito_conta, "
                "c.codigo_cedente, c.codigo_convenio, c.pessoa, c.nome_cidade, c.nome_estado, translate(c.cpf_cnpj, '.-/', ''), "
                "c.nome_conta, pn.emitente_bairro, pn.emitente_complemento, pn.emitente_logradouro, pn.emitente_telefone, "
                "translate(pn.emitente_cep, '-.', ''), cl.nome, cl.endereco, cl.numero, cl.bairro, cl.nome_cidade, "
                "cl.nome_estado, cl.complemento, cl.email, cl.telefone, cl.pessoa, translate(cl.cep, '-.', ''), CASE "
                "cl.pessoa WHEN 'F' THEN translate(cl.cpf, '.-', '') WHEN 'J' THEN translate(cl.cnpj, '.-/', '') END FROM "
                "unnest(CAST(:pClientes AS integer[])) WITH ORDINALITY AS x(cliente, ordem) LEFT JOIN contas c ON c.codigo = :pConta LEFT JOIN clientes cl ON cl.codigo = x.cliente LEFT JOIN "
                           "LATERAL (SELECT emitente_bairro, emitente_cep, emitente_complemento, emitente_logradouro, "
                           "emitente_telefone FROM parametros_nota WHERE estacao = :pEst LIMIT 1) pn ON true ORDER BY x.ordem "
                           "RETURNING lancamento"),
        par);
    // Keys are drawn in the order the rows are inserted, the order of the payers.
    std::vector<int> boletos;
    while (q.next()) boletos.push_back(q.value(0).toInt());
    // RETURNING promises no order, so sorting restores it: keys read as 42, 40, 41 become 40, 41,
    // 42 for the first, second and third payer.
    std::sort(boletos.begin(), boletos.end());
    return boletos;
}

// Each receivable of the list onto its slip and title number, still open and off any slip. Its
// mark of a remittance sent goes back to 'N': a receivable whose earlier slip was sent and then
// deleted is on a slip no remittance took, which the next one must send.
void ligarReceberDaCriacao(QSqlDatabase db, const std::vector<qint64>& receber, const std::vector<qint64>& boletos,
                           const std::vector<qint64>& nossosNumeros)
{
    QSqlQuery q(db);
    // The three arrays are unnested side by side, so equal positions form one link. The conditions
    // on recebido and gerar_boleto are tested again in the UPDATE itself, and RETURNING tells
    // which rows really changed.
    funcoes::Executa(q,
                     QStringLiteral("UPDATE receber r SET boleto_referencia = x.boleto, nosso_numero = x.nn, gerar_boleto = 'S', "
                                    "boleto_gerado = 'N' "
                                    "FROM unnest(CAST(:wL AS integer[]), CAST(:wBR AS integer[]), CAST(:wNN AS bigint[])) AS "
                                    "x(lanc, boleto, nn) WHERE r.lancamento = x.lanc AND r.recebido = 'N' AND "
                                    "COALESCE(r.gerar_boleto, 'N') = 'N' RETURNING r.lancamento"),
                     {{QStringLiteral(":wL"), funcoes::ListaInteiros(receber)},
                      {QStringLiteral(":wBR"), funcoes::ListaInteiros(boletos)},
                      {QStringLiteral(":wNN"), funcoes::ListaInteiros(nossosNumeros)}});
    std::set<qint64> ligados;
    while (q.next()) ligados.insert(q.value(0).toLongLong());
    // A row filtered out by the UPDATE raises no SQL error; its missing key is the only sign.
    // Throwing here also abandons the slip rows inserted earlier in the same transaction.
    for (const qint64 l : receber)
        if (!ligados.count(l))
            throw ECriacaoBoleto(QStringLiteral("A conta Nº %1 já está em outro boleto; atualize a lista.").arg(l));
}

}  // namespace

std::vector<ReceberCandidato> Candidatos(QSqlDatabase db, const FiltroCandidatos& f)
{
    // The text grows clause by clause with each filter value bound beside it, and a bad filter
    // throws before anything is sent to the database.
    QString sql = QStringLiteral(
        "SELECT r.lancamento, COALESCE(r.codigo_cliente, 0), r.nome_cliente, r.emissao, r.vencimento, r.abc, "
        "COALESCE(r.documento, 0), r.valor, r.historico FROM receber r WHERE r.recebido = 'N' AND "
        "COALESCE(r.gerar_boleto, 'N') = 'N'");
    funcoes::Parametros p;
    if (f.datas == DatasCandidatos::Periodo) {
        // An invalid QDate sorts before any valid one, so without the validity tests a missing end
        // date would be reported as a reversed period.
        if (f.de.isValid() && f.ate.isValid() && f.ate < f.de) throw ECriacaoBoleto(QStringLiteral("Período incorreto!"));
        if (!f.de.isValid() || !f.ate.isValid()) throw ECriacaoBoleto(QStringLiteral("Período não foi informado!"));
        // BETWEEN takes both ends, so equal dates list a single day; a receivable with that date
        // null is left out.
        sql += f.porEmissao ? QStringLiteral(" AND r.emissao BETWEEN :pDe AND :pAte")
                            : QStringLiteral(" AND r.vencimento BETWEEN :pDe AND :pAte");
        p = {{QStringLiteral(":pDe"), f.de}, {QStringLiteral(":pAte"), f.ate}};
    } else if (f.datas == DatasCandidatos::VencidasAteHoje) {
        sql += QStringLiteral(" AND r.vencimento <= :pHoje");
        // Without a given day, the date of this machine's clock is used, not the server's.
        p = {{QStringLiteral(":pHoje"), f.hoje.isValid() ? f.hoje : QDate::currentDate()}};
    }
    if (f.cliente > 0) {
        sql += QStringLiteral(" AND r.codigo_cliente = :pCli");
        p.emplace_back(QStringLiteral(":pCli"), f.cliente);
    }
    if (f.somenteReceitasFixas) {
        if (f.departamento <= 0) throw ECriacaoBoleto(QStringLiteral("Código departamento não foi informado!"));
        // EXISTS filters without joining, so a receivable cannot appear twice. The parenthesis
        // stays open for the status condition and is closed after it.
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM receitasfixas rf WHERE rf.id = r.id_receitafixa AND "
                              "rf.codigo_departamento = :pDep");
        // Todas adds no condition and so also keeps revenues whose ativo is null, which both other
        // choices drop.
        if (f.situacao == SituacaoReceitasFixas::Ativas) sql += QStringLiteral(" AND rf.ativo = 'S'");
        else if (f.situacao == SituacaoReceitasFixas::Desativas) sql += QStringLiteral(" AND rf.ativo = 'N'");
        sql += u')';
        p.emplace_back(QStringLiteral(":pDep"), f.departamento);
    }
    // The key comes last to settle ties, so the same data lists in the same order. That matters
    // for a single slip, whose payer is the customer of the list's first entry.
    sql += QStringLiteral(" ORDER BY r.codigo_cliente, r.vencimento, r.emissao, r.lancamento");
    QSqlQuery q(db);
    // Amounts are read here as they are read again under the lock, so an unchanged one compares
    // equal.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, sql, p);
    std::vector<ReceberCandidato> r;
    while (q.next()) {
        ReceberCandidato c;
        // Columns are read by position: a change to the SELECT list must be carried into these
        // indexes.
        c.lancamento = q.value(0).toInt();
        c.codigoCliente = q.value(1).toInt();
        c.nomeCliente = q.value(2).toString();
        c.emissao = q.value(3).toDate();
        c.vencimento = q.value(4).toDate();
        c.abc = q.value(5).toString();
        c.documento = q.value(6).toInt();
        c.valor = Currency::fromString(q.value(7).toString());
        c.historico = q.value(8).toString();
        r.push_back(c);
    }
    return r;
}

std::optional<QString> NomeClienteCriacao(QSqlDatabase db, int codigo)
{
    const QVariant v = funcoes::ValorSQL(QStringLiteral("SELECT nome FROM clientes WHERE codigo = :nCod"),
                                         {{QStringLiteral(":nCod"), codigo}}, db);
    // Only an invalid value means no such code; a null name still gives a string, an empty one.
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

std::optional<QString> NomeDepartamentoCriacao(QSqlDatabase db, int codigo)
{
    const QVariant v = funcoes::ValorSQL(QStringLiteral("SELECT nome FROM departamentos WHERE codigo = :nCod"),
                                         {{QStringLiteral(":nCod"), codigo}}, db);
    // Same distinction as for the customer: no such code against a name that is merely empty.
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

QString PerguntaOutroCliente(const PedidoCriacao& p)
{
    // With one slip per receivable each has its own payer, so there is nothing to confirm.
    if (!p.umBoleto || p.lista.empty()) return QString();
    const ReceberCandidato& primeiro = p.lista.front();
    // Measured against the first entry because CriarBoletos takes the payer from there: customers
    // 7, 7, 3 ask the question naming 7. CriarBoletos does not ask it itself.
    const bool outro = std::any_of(p.lista.begin(), p.lista.end(),
                                   [&](const ReceberCandidato& r) { return r.codigoCliente != primeiro.codigoCliente; });
    if (!outro) return QString();
    return QStringLiteral("As informações que saíram no boleto será do cliente: %1 - %2\rExite outro cliente na lista, "
                          "deseja continuar assim mesmo ?")
        .arg(primeiro.codigoCliente)
        .arg(primeiro.nomeCliente);
}

ResultadoCriacao CriarBoletos(QSqlDatabase db, const PedidoCriacao& p)
{
    // These refusals and the width check stand before the reservation, which a later failure does
    // not undo, so a request refused here uses up no title number.
    if (p.lista.empty())
        throw ECriacaoBoleto(QStringLiteral("Lista de boletos á serem gerados está vazia, impossível continuar!"));
    if (p.umBoleto && !p.vencimento.isValid()) throw ECriacaoBoleto(QStringLiteral("Vencimento não foi informado!"));
    if (p.ajustes.codigoConta <= 0) throw ECriacaoBoleto(QStringLiteral("Selecione a conta bancária do boleto!"));
    // A receivable listed twice would get two slip rows but can point at only one, and the count
    // after a lost commit would fall short of the list's size.
    std::set<int> chaves;
    for (const auto& r : p.lista)
        if (!chaves.insert(r.lancamento).second)
            throw ECriacaoBoleto(QStringLiteral("A conta Nº %1 está duas vezes na lista.").arg(r.lancamento));

    conferirLargurasDaCriacao(db, p.ajustes);

    // The numbers come from the account's counter before the transaction (committed at once, so
    // stations never wait on it); a run that fails leaves a gap, never a number given twice.
    const int quantos = p.umBoleto ? 1 : static_cast<int>(p.lista.size());
    const std::optional<qint64> reservados =
        Financeiro::ReservarNossosNumeros(db, p.ajustes.codigoConta, p.ajustes.carteira, quantos);
    if (!reservados)
        throw ECriacaoBoleto(QStringLiteral("Conta bancária %1 não encontrada!").arg(p.ajustes.codigoConta));
    const qint64 ultimo = *reservados;
    ResultadoCriacao r;
    // The reservation returns the last number of the block: with 105 returned for three slips,
    // they get 103, 104 and 105.
    for (int i = 0; i < quantos; ++i) r.nossosNumeros.push_back(ultimo - quantos + 1 + i);

    // The commit's answer lost on the way (the server committed, the connection fell): the run is
    // read back by its new slip rows, each receivable of the list on its own, and given back as done.
    const auto gravada = [&] {
        std::vector<qint64> chaves(r.boletos.begin(), r.boletos.end());
        // No slip keys means the insert was never reached, so there is nothing to confirm.
        // Otherwise the count is of receivables, not slips: three on one slip must give 3.
        return !chaves.empty() &&
               funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM receber WHERE boleto_referencia = ANY(CAST(:pB AS "
                                                "integer[])) AND lancamento = ANY(CAST(:pChaves AS integer[]))"),
                                 {{QStringLiteral(":pB"), funcoes::ListaInteiros(chaves)},
                                  {QStringLiteral(":pChaves"), chavesDaCriacao(p.lista)}},
                                 db)
                       .toInt() == static_cast<int>(p.lista.size());
    };
    funcoes::EmTransacaoConferida(db, [&] {
        // Keys left by an earlier pass through this body must not reach the result or the check
        // above, which reads this same vector.
        r.boletos.clear();
        travarReceberDaCriacao(db, p.lista);
        std::vector<qint64> clientes, receber, boletos, numeros;
        // One payer per slip, not per receivable; the size of this vector sets how many rows are
        // inserted.
        if (p.umBoleto) clientes.push_back(p.lista.front().codigoCliente);
        else
            for (const auto& rec : p.lista) clientes.push_back(rec.codigoCliente);
        r.boletos = gravarBoletosDaCriacao(db, p, clientes);
        // The loop below indexes the keys by position, so a short result has to stop here.
        if (r.boletos.size() != clientes.size()) throw ECriacaoBoleto(QStringLiteral("Os boletos não foram gravados."));
        for (size_t i = 0; i < p.lista.size(); ++i) {
            // A single slip serves the whole list, so its key and number repeat; otherwise entry i
            // takes slip i. Receivables 12 and 15 with slips 40, 41 and numbers 104, 105 link as
            // 12-40-104 and 15-41-105.
            const size_t b = p.umBoleto ? 0 : i;
            receber.push_back(p.lista[i].lancamento);
            boletos.push_back(r.boletos[b]);
            numeros.push_back(r.nossosNumeros[b]);
        }
        ligarReceberDaCriacao(db, receber, boletos, numeros);
    }, gravada);
    return r;
}

std::vector<ContaCriacao> ContasDaCriacao(QSqlDatabase db)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT codigo, n_conta, digito_agencia, nome_conta, nome_banco, numero_agencia FROM contas "
                                       "ORDER BY codigo"));
    std::vector<ContaCriacao> r;
    // The braces fill ContaCriacao by position, so the SELECT follows the order of its fields,
    // with the branch number last. Null columns become empty strings.
    while (q.next())
        r.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                     q.value(5).toString()});
    return r;
}

}  // namespace Boletos
