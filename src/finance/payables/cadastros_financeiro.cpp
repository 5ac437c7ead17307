/*
 * Declares the registries of bank accounts, bank entries and payment form types, with the hooks
 * that run while a record is typed, saved or deleted. For bank entries the order matters: the
 * accounts are locked, the row is written, and the ledger is then recalculated from the earliest
 * date touched. The balances set during typing are a preview built from the stored balance and the
 * values in the form. Deleting an entry marks it and reports the result through a Recusa.
 * DeclaracaoDaClasse finds a declaration by its class name.
 */
#include "finance/payables/cadastros_financeiro.h"

#include "banking/core/banco.h"
#include "cash/contas/razao_banco.h"
#include "cash/contexto_caixa.h"
#include "platform/currency.h"
#include "registries/cadastros/cadastros.h"
#include "registries/controlador.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

#include <algorithm>

namespace CadastrosFinanceiro {

using registries::CampoDeclarado;
using registries::ControladorRegistro;
using registries::Editor;
using registries::Recusa;
using registries::RegistroDeclaracao;

const QString kAlterarVinculado =
    QStringLiteral("Impossível alterar, este lançamento está vinculado há uma conta A pagar!");
const QString kAlterarExcluido = QStringLiteral("Impossível alterar, este lançamento foi excluído!");
const QString kExcluirVinculado =
    QStringLiteral("Impossível excluir, este lançamento está vinculado há uma conta A pagar!");
const QString kExcluirExcluido = QStringLiteral("Impossível excluir, este lançamento foi excluído!");
// Sent as a Recusa although the deletion succeeded, because the row has to stay in the table.
const QString kLancamentoExcluido =
    QStringLiteral("Lançamento excluído: ele continua na lista, marcado como excluído, e o saldo da conta foi refeito.");

namespace {

std::function<QDateTime()>& relogioFinanceiro()
{
    // Kept inside a function so that it exists on first use, whatever the order in which other
    // statics are built. It stays empty until DefinirRelogio fills it.
    static std::function<QDateTime()> r;
    return r;
}

QDateTime agoraFinanceiro()
{
    // Without a clock of its own this module uses the cash module's business clock, so the dates
    // offered and the settlement and deletion times come from one source.
    return relogioFinanceiro() ? relogioFinanceiro()() : UFuncoesCaixa::RelogioNegocio::Agora();
}

CampoDeclarado campoFinanceiro(const char* coluna, const char* rotulo, Editor editor = Editor::Texto)
{
    CampoDeclarado c = registries::CampoTexto(QString::fromLatin1(coluna), QString::fromUtf8(rotulo));
    c.editor = editor;
    // Editors other than plain text lose the upper-case setting; a caller that wants it sets it
    // again, as the bank name does.
    if (editor != Editor::Texto) c.maiusculas = false;
    return c;
}

CampoDeclarado codigoNomeFinanceiro(const char* coluna, const char* rotulo, const char* colunaNome, const char* tabela,
                                    const char* colunaPesquisa, const char* titulo)
{
    CampoDeclarado c = campoFinanceiro(coluna, rotulo, Editor::CodigoNome);
    // The searched column and the column receiving the name are separate parameters because they
    // can differ: expenses are searched by "nome" in despesas while the entry stores it in
    // nome_despesa. The search column is also listed first, followed by codigo.
    c.pesquisa = {QString::fromLatin1(tabela), QStringLiteral("codigo"), QString::fromLatin1(colunaPesquisa),
                  QString::fromLatin1(colunaPesquisa) + QStringLiteral(", codigo"), QStringLiteral("1 = 1"),
                  QString::fromUtf8(titulo)};
    c.pesquisa.descricoes = {QStringLiteral("Nome"), QStringLiteral("Código")};
    c.colunaNome = QString::fromLatin1(colunaNome);
    return c;
}

// A null amount counts as zero, and the conversion goes through text instead of a double.
Currency moedaFinanceiro(const QVariant& v) { return v.isNull() ? Currency() : Currency::fromString(v.toString()); }

// The entry's own effect on the balance while it is settled.
Currency efeitoLancamento(const ControladorRegistro& c)
{
    // An entry that is not settled has no effect. A settled 'D' of 200.00 gives -200.00, and a
    // type other than 'D' is added as a credit.
    if (c.Texto(QStringLiteral("baixa")).trimmed() != QLatin1String("S")) return Currency();
    const Currency v = moedaFinanceiro(c.Valor(QStringLiteral("valor")));
    return c.Texto(QStringLiteral("debito_credito")).trimmed() == QLatin1String("D") ? -v : v;
}

// The balances shown while the entry is typed: the account's balance without this entry, then its
// effect. The save's walk writes the balances of record.
void previaSaldos(ControladorRegistro& c, QSqlDatabase db)
{
    const int conta = c.Valor(QStringLiteral("codigo_conta")).toInt();
    // Without an account there is no balance to start from, so the fields keep what they show.
    if (conta <= 0) return;
    Currency anterior = Financeiro::SaldoConta(db, conta);
    // The stored version of the entry is part of the account's balance only if it was saved
    // settled, is not marked deleted, belongs to this same account and is being altered. If one of
    // these fails, taking it out would shift the preview by an amount the balance does not hold.
    const bool gravadaLiquidada = c.ValorOriginal(QStringLiteral("baixa")).toString().trimmed() == QLatin1String("S") &&
                                  !c.ValorOriginal(QStringLiteral("excluido")).toBool() &&
                                  c.ValorOriginal(QStringLiteral("codigo_conta")).toInt() == conta &&
                                  c.EstadoAtual() == registries::Estado::Alterando;
    if (gravadaLiquidada) {
        const Currency v = moedaFinanceiro(c.ValorOriginal(QStringLiteral("valor")));
        // Subtracting the stored effect undoes it. With a balance of 1000.00 that includes a debit
        // of 200.00, the balance without the entry is 1000.00 - (-200.00) = 1200.00; retyping the
        // debit as 300.00 then shows 900.00.
        anterior -= c.ValorOriginal(QStringLiteral("debito_credito")).toString().trimmed() == QLatin1String("D") ? -v : v;
    }
    const Currency depois = anterior + efeitoLancamento(c);
    // These go into the form's fields only, and the booked and the bank balance get the same
    // figure.
    c.SetValor(QStringLiteral("saldo_anterior"), anterior.toString(2));
    c.SetValor(QStringLiteral("saldo_contabil"), depois.toString(2));
    c.SetValor(QStringLiteral("saldo_bancario"), depois.toString(2));
}

// The accounts and the first date a saved or deleted entry touched, walked under the accounts' locks.
QString digitosConta(const QString& t)
{
    // Drops dots, slashes and dashes, so a document is judged by its digit count however it was
    // typed.
    QString d;
    for (QChar ch : t)
        if (ch.isDigit()) d += ch;
    return d;
}

// The list is taken by value because it is sorted here. Callers must already be inside the
// transaction that wrote the row, so that the row and the balances are committed or undone
// together.
void caminharRazao(QSqlDatabase db, std::vector<std::pair<int, QDate>> contas)
{
    // Accounts without a valid number are left out of both the locking and the walk.
    std::vector<int> chaves;
    for (const auto& [conta, data] : contas)
        if (conta > 0) chaves.push_back(conta);
    // The accounts are locked together before the first recalculation, so the walk does not start
    // on one account while still waiting for another.
    Financeiro::TravarContasBanco(db, chaves);
    std::sort(contas.begin(), contas.end());
    // An invalid date stands for the whole ledger: the walk then starts on 1 January 1900.
    // CadastroContas relies on this when the opening balance changes.
    for (const auto& [conta, data] : contas)
        if (conta > 0) Financeiro::RecalcularRazao(db, conta, data.isValid() ? data : QDate(1900, 1, 1));
}

}  // namespace

// Replaces the clock for the registries declared here; passing an empty function goes back to the
// business clock.
void DefinirRelogio(std::function<QDateTime()> agora) { relogioFinanceiro() = std::move(agora); }

RegistroDeclaracao CadastroContas()
{
    RegistroDeclaracao d = registries::Declaracao(QStringLiteral("TFrmCadastroContas"), QStringLiteral("Cadastro De Contas"),
                                                  QStringLiteral("contas"));
    CampoDeclarado banco = campoFinanceiro("nome_banco", "Banco", Editor::Sugestoes);
    // Set again because campoFinanceiro turned it off for an editor that is not plain text.
    banco.maiusculas = true;
    // Code and caption are the same text, so the column stores the bank's name itself.
    for (const QString& b : NomesBancosConstruidos()) banco.escolhas.append({b, b});
    CampoDeclarado pessoa = campoFinanceiro("pessoa", "Pessoa", Editor::Escolhas);
    pessoa.escolhas = {{QStringLiteral("F"), QStringLiteral("Física")}, {QStringLiteral("J"), QStringLiteral("Jurídica")}};
    CampoDeclarado estado = campoFinanceiro("codigo_estado", "Estado ", Editor::ListaConsulta);
    // cidades holds a row per city, so distinct is needed to list a state once.
    estado.consulta = QStringLiteral("select distinct codigo_estado, sigla_estado from cidades order by sigla_estado");
    estado.consultaChave = QStringLiteral("codigo_estado");
    estado.consultaExibe = QStringLiteral("sigla_estado");
    CampoDeclarado cidade = campoFinanceiro("codigo_cidade", "Cidade ", Editor::ListaConsulta);
    cidade.consulta =
        QStringLiteral("select codigo_cidade, nome_cidade from cidades where sigla_estado = :pDEP order by nome_cidade");
    cidade.consultaChave = QStringLiteral("codigo_cidade");
    cidade.consultaExibe = QStringLiteral("nome_cidade");
    cidade.depende = QStringLiteral("codigo_estado");
    CampoDeclarado atual = campoFinanceiro("saldo_atual", "Saldo Atual", Editor::Valor);
    // The current balance cannot be typed. What the user sets is the opening balance, and changing
    // it starts the walk in naTransacao.
    atual.somenteLeitura = true;
    d.campos = {registries::CampoCodigo(),
                campoFinanceiro("nome_conta", "Nome"),
                campoFinanceiro("n_conta", "Nº Conta"),
                campoFinanceiro("digito_conta", "Digito Conta"),
                campoFinanceiro("numero_agencia", "Nº Agência"),
                campoFinanceiro("digito_agencia", "Digito Agência"),
                banco,
                campoFinanceiro("codigo_cedente", "Cod. Cedente"),
                campoFinanceiro("codigo_convenio", "Cod. Convênio"),
                campoFinanceiro("codigo_transmissao", "Cód. Transmissão"),
                campoFinanceiro("operacao", "Operação"),
                campoFinanceiro("cnab_remessa", "CNAB da Remessa (240/400, vazio: o da estação)", Editor::Inteiro),
                campoFinanceiro("nosso_numero_inicial", "Nosso Numero Inicial", Editor::Inteiro),
                pessoa,
                campoFinanceiro("cpf_cnpj", "CNPJ / CPF"),
                estado,
                cidade,
                campoFinanceiro("mensagem_local_pagamento", "Mensagem para Local de Pagamento"),
                campoFinanceiro("saldo_incial", "Saldo Inicial", Editor::Valor),
                atual,
                campoFinanceiro("limite", "Limite", Editor::Valor)};
    d.focoInclusao = d.focoAlteracao = QStringLiteral("nome_conta");
    d.dependentes = {{QStringLiteral("lancamentos_banco"), QStringLiteral("codigo_conta"), QStringLiteral("lançamentos bancários")},
                     {QStringLiteral("pagamentos3"), QStringLiteral("codigo_conta"), QStringLiteral("pagamentos de contas")},
                     {QStringLiteral("boletos"), QStringLiteral("codigo_conta"), QStringLiteral("boletos")}};
    // A new account offers the company's own name and CNPJ (the beneficiary its slips print), and
    // the person type goes with the document: a slip never says "CPF:" over an empty field.
    d.aoIncluir = [](ControladorRegistro& c) {
        // Set before the query, so a database without a parametros_nota row still gives the new
        // account its date and a person type.
        c.SetValor(QStringLiteral("data"), agoraFinanceiro().date());
        c.SetValor(QStringLiteral("pessoa"), QStringLiteral("F"));
        QSqlQuery q(c.Banco());
        // True sorts above false, so DESC puts this station's row first; a station without a row
        // of its own falls back to the lowest estacao.
        funcoes::Executa(q,
                         QStringLiteral("SELECT COALESCE(emitente_razaosocial, ''), COALESCE(emitente_cnpj, '') FROM "
                                        "parametros_nota ORDER BY (estacao = :pEst) DESC, estacao LIMIT 1"),
                         {{QStringLiteral(":pEst"), funcoes::NumeroEstacao()}});
        if (!q.next()) return;
        const QString nome = q.value(0).toString().trimmed(), documento = q.value(1).toString().trimmed();
        // Blank company data leaves the field untouched, and the name is cut to 60 characters.
        if (!nome.isEmpty()) c.SetValor(QStringLiteral("nome_conta"), nome.left(60));
        if (!documento.isEmpty()) {
            c.SetValor(QStringLiteral("cpf_cnpj"), documento);
            // The stored CNPJ may be punctuated, so its digits are counted: 14 make it "J",
            // another length "F".
            c.SetValor(QStringLiteral("pessoa"), digitosConta(documento).size() == 14 ? QStringLiteral("J") : QStringLiteral("F"));
        }
    };
    d.validar = [](ControladorRegistro& c) -> std::optional<Recusa> {
        // The document decides the person type over what was chosen: 14 digits set "J" and 11 set
        // "F". With another length, an empty document included, the choice stands.
        const QString documento = digitosConta(c.Valor(QStringLiteral("cpf_cnpj")).toString());
        if (documento.size() == 14) c.SetValor(QStringLiteral("pessoa"), QStringLiteral("J"));
        else if (documento.size() == 11) c.SetValor(QStringLiteral("pessoa"), QStringLiteral("F"));
        // The names are stored beside the codes and refreshed from the lists at each validation. A
        // cleared code clears its name too, so no name of an earlier choice is left behind; the
        // city name is cut to 30 characters.
        c.SetValor(QStringLiteral("nome_estado"), c.Valor(QStringLiteral("codigo_estado")).isNull()
                                                      ? QString()
                                                      : c.TextoLista(QStringLiteral("codigo_estado")));
        c.SetValor(QStringLiteral("nome_cidade"), c.Valor(QStringLiteral("codigo_cidade")).isNull()
                                                      ? QString()
                                                      : c.TextoLista(QStringLiteral("codigo_cidade")).left(30));
        // An account whose bank's slip could never be printed is not saved: the field is asked now,
        // not at the remittance.
        const auto texto = [&c](const char* coluna) { return c.Valor(QLatin1String(coluna)).toString(); };
        // The refusal carries the column at fault beside the text. Reaching the nullopt below
        // means the record is accepted.
        if (const auto falta = FaltaNaContaDoBoleto(texto("nome_banco"), texto("numero_agencia"), texto("n_conta"),
                                                    texto("digito_conta"), texto("codigo_cedente")))
            return Recusa{QStringLiteral("Os boletos desta conta não poderiam ser impressos: %1. Corrija-o antes de gravar.")
                              .arg(falta->texto),
                          falta->coluna};
        return std::nullopt;
    };
    // A new opening balance moves every running balance of the account.
    d.naTransacao = [](ControladorRegistro& c, QSqlDatabase db, const QVariant& chave) {
        // A new account is walked as well, even if its opening balance was not touched. The empty
        // date makes the walk cover the ledger from its beginning.
        if (c.Alterado(QStringLiteral("saldo_incial")) || c.EstadoAtual() == registries::Estado::Incluindo)
            caminharRazao(db, {{chave.toInt(), QDate()}});
    };
    return d;
}

RegistroDeclaracao LancamentoBanco()
{
    RegistroDeclaracao d = registries::Declaracao(QStringLiteral("TFrmLacamentoBanco"),
                                                  QStringLiteral("Controle de Lançamento"),
                                                  QStringLiteral("lancamentos_banco"));
    CampoDeclarado tipo = campoFinanceiro("debito_credito", "Tipo de Lançamento", Editor::Escolhas);
    tipo.escolhas = {{QStringLiteral("C"), QStringLiteral("Crédito")}, {QStringLiteral("D"), QStringLiteral("Débito")}};
    CampoDeclarado baixa = campoFinanceiro("baixa", "Baixa ?", Editor::Escolhas);
    baixa.escolhas = {{QStringLiteral("S"), QStringLiteral("Sim")}, {QStringLiteral("N"), QStringLiteral("Não")}};
    QList<CampoDeclarado> saldos;
    // The order of these pairs fixes saldos[0] to saldos[2] in the field list below. They are
    // read-only because previaSaldos fills them.
    for (auto [coluna, rotulo] : {std::pair{"saldo_anterior", "Saldo Anterior"}, std::pair{"saldo_contabil", "Saldo Contabil"},
                                  std::pair{"saldo_bancario", "Saldo Bancario"}}) {
        CampoDeclarado s = campoFinanceiro(coluna, rotulo, Editor::Valor);
        s.somenteLeitura = true;
        saldos << s;
    }
    // The name labels are not typed; they follow their codes through VerificaCodigo in
    // aoMudarValor.
    CampoDeclarado nomeConta = campoFinanceiro("nome_conta", "Conta", Editor::Rotulo);
    nomeConta.somenteLeitura = true;
    CampoDeclarado nomeDespesa = campoFinanceiro("nome_despesa", "Despesa", Editor::Rotulo);
    nomeDespesa.somenteLeitura = true;
    d.campos = {registries::CampoCodigo(),
                codigoNomeFinanceiro("codigo_conta", "Código Conta", "nome_conta", "contas", "nome_conta",
                                     "Pesquisa De Bancos"),
                nomeConta,
                campoFinanceiro("data", "EMISSÃO", Editor::Data),
                campoFinanceiro("data_cheque", "DATA ", Editor::Data),
                campoFinanceiro("cheque", "Cheque", Editor::Inteiro),
                tipo,
                baixa,
                campoFinanceiro("historico", "Histórico"),
                campoFinanceiro("valor", "Valor", Editor::Valor),
                saldos[0],
                saldos[1],
                saldos[2],
                codigoNomeFinanceiro("codigo_despesa", "Código Despesa", "nome_despesa", "despesas", "nome",
                                     "Pesquisa De Despesas"),
                nomeDespesa};
    d.focoInclusao = d.focoAlteracao = QStringLiteral("data_cheque");
    d.aoIncluir = [](ControladorRegistro& c) {
        // A new entry starts as an unsettled credit, so it has no effect on the previewed balance
        // until baixa becomes "S".
        c.SetValor(QStringLiteral("debito_credito"), QStringLiteral("C"));
        c.SetValor(QStringLiteral("data"), agoraFinanceiro().date());
        c.SetValor(QStringLiteral("cheque"), 0);
        for (const char* s : {"saldo_anterior", "saldo_contabil", "saldo_bancario"}) c.SetValor(QString::fromLatin1(s), 0);
        c.SetValor(QStringLiteral("baixa"), QStringLiteral("N"));
        c.SetValor(QStringLiteral("excluido"), false);
    };
    d.antesAlterar = [](ControladorRegistro& c) {
        // A null link reads as 0 and lets the change go on. The link is tested before the deletion
        // mark, so an entry with both is reported as linked.
        if (c.Valor(QStringLiteral("lancamento_pagamento")).toInt() >= 1) {
            c.interlocutor().alerta(kAlterarVinculado);
            return false;
        }
        if (c.Valor(QStringLiteral("excluido")).toBool()) {
            c.interlocutor().alerta(kAlterarExcluido);
            return false;
        }
        return true;
    };
    d.aoMudarValor = [](ControladorRegistro& c, const QString& coluna) {
        // Value changes outside editing must not trigger look-ups or overwrite the balances shown.
        if (!c.Editando()) return;
        QSqlDatabase db = c.Banco();
        if (coluna == QLatin1String("codigo_conta")) {
            // When the look-up answers false the preview is left out, since there is no confirmed
            // account to show a balance for.
            if (!registries::VerificaCodigo(
                    c, registries::Verificacao(QStringLiteral("codigo_conta"), QStringLiteral("nome_conta"),
                                               QStringLiteral("select nome_conta from contas where codigo = :nCod"))))
                return;
        } else if (coluna == QLatin1String("codigo_despesa")) {
            registries::VerificaCodigo(c, registries::Verificacao(QStringLiteral("codigo_despesa"),
                                                                  QStringLiteral("nome_despesa"),
                                                                  QStringLiteral("select nome from despesas where codigo = :nCod")));
            // The expense has no part in the balances, so the preview is not needed.
            return;
        } else if (coluna == QLatin1String("debito_credito")) {
            // Switching between credit and debit clears the amount, so it has to be typed again
            // under its new sign. The preview then runs with a value of zero.
            c.SetValor(QStringLiteral("valor"), 0);
        } else if (coluna == QLatin1String("valor") || coluna == QLatin1String("baixa")) {
            const bool liquidado = c.Texto(QStringLiteral("baixa")).trimmed() == QLatin1String("S");
            // Settling stamps the present time, and going back to "N" empties it. Since the value
            // column comes here too, changing the amount of a settled entry stamps it anew.
            c.SetValor(QStringLiteral("data_baixa"), liquidado ? QVariant(agoraFinanceiro()) : QVariant());
        } else {
            return;
        }
        // Reached after a change of account, type, value or settlement, the fields that
        // efeitoLancamento and the account's balance depend on.
        previaSaldos(c, db);
    };
    // The accounts the entry is and was on are locked before the entry's row, in the order a payment
    // takes them (accounts first), so a save beside a payment of the same account waits instead of
    // deadlocking.
    d.antesDeGravar = [](ControladorRegistro& c, QSqlDatabase db) {
        // An entry moved from account 3 to account 5 changes both ledgers, so both are locked in
        // one call.
        Financeiro::TravarContasBanco(db, {c.Valor(QStringLiteral("codigo_conta")).toInt(),
                                           c.ValorOriginal(QStringLiteral("codigo_conta")).toInt()});
    };
    // The walk starts at the earlier of the dates the entry had and has, on each account it was on.
    d.naTransacao = [](ControladorRegistro& c, QSqlDatabase db, const QVariant&) {
        const int conta = c.Valor(QStringLiteral("codigo_conta")).toInt();
        const int antes = c.ValorOriginal(QStringLiteral("codigo_conta")).toInt();
        const QDate data = c.Valor(QStringLiteral("data")).toDate();
        const QDate dataAntes = c.ValorOriginal(QStringLiteral("data")).toDate();
        // Moving an entry from account 3 on 10 March to account 5 on 2 March walks account 5 from
        // 2 March and account 3 from 10 March.
        std::vector<std::pair<int, QDate>> contas{{conta, data}};
        // On the same account, redating from 2 to 10 March still walks from 2 March, because the
        // balances between the two dates contained the entry. Redating from 10 to 2 March needs no
        // correction, the new date being the earlier.
        if (antes > 0 && antes != conta) contas.push_back({antes, dataAntes});
        else if (antes == conta && dataAntes.isValid() && dataAntes < data) contas[0].second = dataAntes;
        caminharRazao(db, contas);
    };
    // A delete only marks the entry; the ledger is walked without it. The mark is kept (the
    // transaction commits) and the row stays listed.
    d.recusaExclusao = [](ControladorRegistro& c, QSqlDatabase db, const QVariant& chave) -> std::optional<Recusa> {
        // Every path of this hook returns a Recusa, the successful one included, so a caller
        // cannot take a filled result as a failure without looking at its text.
        const QVariantMap linha = c.Linha(c.Atual());
        if (linha.value(QStringLiteral("lancamento_pagamento")).toInt() >= 1) return Recusa{kExcluirVinculado, {}};
        if (linha.value(QStringLiteral("excluido")).toBool()) return Recusa{kExcluirExcluido, {}};
        const int conta = linha.value(QStringLiteral("codigo_conta")).toInt();
        // Locked before the UPDATE, the same accounts-then-row order that antesDeGravar keeps.
        Financeiro::TravarContasBanco(db, {conta});
        // The WHERE tests the mark again in the database, since the listed row may be older than a
        // deletion made at another station. In that case no row comes back, the date is invalid
        // and the ledger is left alone. Otherwise the date returned is the stored one, and the
        // walk starts there.
        const QDate data = funcoes::ValorSQL(QStringLiteral("UPDATE lancamentos_banco SET excluido = TRUE, data_excluido = "
                                                            ":pAgora WHERE codigo = :pCod AND NOT COALESCE(excluido, FALSE) "
                                                            "RETURNING data"),
                                             {{QStringLiteral(":pAgora"), agoraFinanceiro()}, {QStringLiteral(":pCod"), chave}},
                                             db)
                               .toDate();
        if (!data.isValid()) return Recusa{kExcluirExcluido, {}};
        // Runs after the mark is set, so the recalculation sees the entry as deleted.
        Financeiro::RecalcularRazao(db, conta, data);
        return Recusa{kLancamentoExcluido, {}};
    };
    return d;
}

RegistroDeclaracao CadastroTipoFormaPagamento()
{
    RegistroDeclaracao d = registries::Declaracao(QStringLiteral("TFrmCadastroTipoFormaPagamento"),
                                                  QStringLiteral("Cadastro Tipos De Formas Pagamentos"),
                                                  QStringLiteral("tipoformapagmento"));
    d.campos = {registries::CampoCodigo(), registries::CampoTexto(QStringLiteral("descricao"), QStringLiteral("Nome"), 45)};
    d.focoInclusao = d.focoAlteracao = QStringLiteral("descricao");
    d.pesquisaAoSair = true;
    // Fixed expenses refer to these types by codigo_formapagto, which is why they are declared as
    // dependents.
    d.dependentes = {{QStringLiteral("despesasfixas"), QStringLiteral("codigo_formapagto"), QStringLiteral("despesas fixas")}};
    return d;
}

QStringList Classes()
{
    // Keep this list in step with the functions tried in DeclaracaoDaClasse: a class named here
    // but missing there would be announced and then not found.
    return {QStringLiteral("TFrmCadastroContas"), QStringLiteral("TFrmLacamentoBanco"),
            QStringLiteral("TFrmCadastroTipoFormaPagamento")};
}

std::optional<RegistroDeclaracao> DeclaracaoDaClasse(const QString& classe)
{
    // Declarations are built one after another until a class name matches, ignoring case, so
    // "tfrmcadastrocontas" finds the accounts. The caller gets its own copy, and an unknown name
    // gives nullopt.
    for (auto f : {CadastroContas, LancamentoBanco, CadastroTipoFormaPagamento}) {
        RegistroDeclaracao d = f();
        if (d.classe.compare(classe, Qt::CaseInsensitive) == 0) return d;
    }
    return std::nullopt;
}

}  // namespace CadastrosFinanceiro
