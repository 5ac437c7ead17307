/*
 * Declares the fixed-expense registry as data plus callbacks, and turns the registered expenses
 * into payables on request. The callbacks capture nothing: they read and write the record through
 * the ControladorRegistro they receive, so defaults, enabling, lookups and validation meet only in
 * its column values. The transfer is separate from the declaration and works straight on the
 * database through Gerar, with its question, error and notice going through the Interlocutor.
 */
#include "finance/fixed/cadastro_despesas_fixas.h"

#include "finance/fixed/campos_fixas.h"
#include "finance/fixed/geracao_fixas.h"
#include "registries/cadastros/cadastros.h"
#include "registries/consulta.h"
#include "registries/controlador.h"
#include "shell/funcoes_sql.h"

namespace Fixas {

using registries::CampoDeclarado;
using registries::ControladorRegistro;
using registries::Editor;
using registries::Recusa;

registries::RegistroDeclaracao CadastroDespesasFixas()
{
    registries::RegistroDeclaracao d = registries::Declaracao(QStringLiteral("TFrmCadastroDespesasFixas"),
                                                              QStringLiteral("Cadastro De Despesas Fixas"),
                                                              QStringLiteral("despesasfixas"), QStringLiteral("id"));
    d.colunasPesquisa = {QStringLiteral("codigo_despesa"), QStringLiteral("nome_despesa"), QStringLiteral("codigo_fornecedor"),
                         QStringLiteral("nome_fornecedor"), QStringLiteral("valor"), QStringLiteral("dia_vencimento"),
                         QStringLiteral("mes_ano"), QStringLiteral("codigo_formapagto"), QStringLiteral("ativo"),
                         QStringLiteral("anual"), QStringLiteral("mes"), QStringLiteral("historico")};
    // Two columns share the heading "Codigo", so a column is told apart by its database name, not
    // its heading. The historico column is searchable but is not in the grid.
    d.colunasGrade = {{QStringLiteral("codigo_fornecedor"), QStringLiteral("Codigo")},
                      {QStringLiteral("nome_fornecedor"), QStringLiteral("Fornecedor")},
                      {QStringLiteral("codigo_despesa"), QStringLiteral("Codigo")},
                      {QStringLiteral("nome_despesa"), QStringLiteral("Despesa")},
                      {QStringLiteral("valor"), QStringLiteral("Valor")},
                      {QStringLiteral("dia_vencimento"), QStringLiteral("Dia do VENC.")},
                      {QStringLiteral("mes_ano"), QStringLiteral("MES/ANO")},
                      {QStringLiteral("codigo_formapagto"), QStringLiteral("Forma Pagmento")},
                      {QStringLiteral("anual"), QStringLiteral("Anual")},
                      {QStringLiteral("mes"), QStringLiteral("Mês")},
                      {QStringLiteral("ativo"), QStringLiteral("ATIVO?")}};
    // The choice is kept by codigo and displayed by descricao; both names must be columns of the
    // query.
    CampoDeclarado forma = CampoFixa("codigo_formapagto", "Forma Pagamento", Editor::ListaConsulta);
    forma.consulta = QStringLiteral("SELECT codigo, descricao FROM tipoformapagmento ORDER BY descricao");
    forma.consultaChave = QStringLiteral("codigo");
    forma.consultaExibe = QStringLiteral("descricao");
    CampoDeclarado fim = CampoFixa("mes_ano", "Mês e Ano Término:");
    fim.mascara = QStringLiteral("99/9999;1; ");
    CampoDeclarado nomeDespesa = CampoFixa("nome_despesa", "Despesa", Editor::Rotulo);
    // The two names are read-only because the lookups in aoMudarValor fill them from the codes; a
    // name typed by hand could disagree with its code.
    nomeDespesa.somenteLeitura = true;
    CampoDeclarado nomeFornecedor = CampoFixa("nome_fornecedor", "Fornecedor", Editor::Rotulo);
    nomeFornecedor.somenteLeitura = true;
    d.campos = {CodigoFixa("codigo_despesa", "Código Despesa", "nome_despesa", "despesas", "Pesquisa De Despesas"),
                nomeDespesa,
                CodigoFixa("codigo_fornecedor", "Código Fornecedor", "nome_fornecedor", "fornecedores",
                                  "Pesquisa De Fornecedores"),
                nomeFornecedor,
                CampoFixa("valor", "Valor", Editor::Valor),
                CampoFixa("dia_vencimento", "Dia do Vencimento", Editor::Inteiro),
                fim,
                forma,
                SimNaoFixa("ativo", "Ativo?"),
                SimNaoFixa("ocultar", "Ocultar?"),
                CampoFixa("anual", "Cobrar Anualmente", Editor::Caixa),
                CampoFixa("mes", "Mês", Editor::Inteiro),
                CampoFixa("historico", "Histórico", Editor::Memo)};
    d.focoInclusao = d.focoAlteracao = QStringLiteral("codigo_despesa");
    // The payables a transfer generated name the expense: its delete is refused naming them, not by
    // the schema's reference with a message about a save.
    d.dependentes = {{QStringLiteral("pagar"), QStringLiteral("id_despesafixa"), QStringLiteral("contas a pagar")}};
    // Here ativo and ocultar hold the letters S and N, while anual is a real boolean. Starting
    // ocultar at N matters, since the search below finds no other value, and anual at false keeps
    // mes disabled until the user asks for a yearly charge.
    d.aoIncluir = [](ControladorRegistro& c) {
        c.SetValor(QStringLiteral("ativo"), QStringLiteral("S"));
        c.SetValor(QStringLiteral("ocultar"), QStringLiteral("N"));
        c.SetValor(QStringLiteral("anual"), false);
        c.SetValor(QStringLiteral("dia_vencimento"), 10);
    };
    // The month has a meaning only for a yearly expense; the other columns stay enabled whatever
    // the record holds.
    d.habilitado = [](const ControladorRegistro& c, const QString& coluna) {
        return coluna != QLatin1String("mes") || c.Valor(QStringLiteral("anual")).toBool();
    };
    // A changed code is looked up again to refresh its name. Unticking anual clears mes, so an
    // expense that was yearly in month 3 is not saved as monthly with a 3 left behind in a
    // disabled field. The Editando test keeps that clearing from writing to a record that is only
    // being viewed.
    d.aoMudarValor = [](ControladorRegistro& c, const QString& coluna) {
        if (coluna == QLatin1String("codigo_despesa"))
            registries::VerificaCodigo(c, registries::Verificacao(QStringLiteral("codigo_despesa"), QStringLiteral("nome_despesa"),
                                                                  QStringLiteral("select nome from despesas where codigo = :nCod")));
        else if (coluna == QLatin1String("codigo_fornecedor"))
            registries::VerificaCodigo(c, registries::Verificacao(QStringLiteral("codigo_fornecedor"),
                                                                  QStringLiteral("nome_fornecedor"),
                                                                  QStringLiteral("select nome from fornecedores where codigo = :nCod")));
        else if (coluna == QLatin1String("anual") && !c.Valor(QStringLiteral("anual")).toBool() && c.Editando())
            c.SetValor(QStringLiteral("mes"), QVariant());
    };
    // Stops at the first refusal, which carries the message and the column it concerns; nullopt
    // accepts the record.
    d.validar = [](ControladorRegistro& c) -> std::optional<Recusa> {
        if (c.Valor(QStringLiteral("codigo_despesa")).isNull() || c.Texto(QStringLiteral("codigo_despesa")).trimmed().isEmpty())
            return Recusa{QStringLiteral("Despesa não selecionada!"), QStringLiteral("codigo_despesa")};
        if (c.Texto(QStringLiteral("dia_vencimento")).trimmed().isEmpty())
            return Recusa{QStringLiteral("Dia não informado!"), QStringLiteral("dia_vencimento")};
        if (c.Valor(QStringLiteral("anual")).toBool()) {
            const QString mes = c.Texto(QStringLiteral("mes")).trimmed();
            if (mes.isEmpty())
                return Recusa{QStringLiteral("Para Cobrança Anual, é obrigatório informar o imês!"), QStringLiteral("mes")};
            // Text that is not a number converts to 0 and falls under the same refusal: 1 and 12
            // pass, 0, 13 and "abc" do not.
            if (mes.toInt() < 1 || mes.toInt() > 12)
                return Recusa{QStringLiteral("Mês inválido, informe de 01 à 12"), QStringLiteral("mes")};
        }
        return std::nullopt;
    };
    // A hidden fixed expense is never found.
    d.pesquisaEspecial = [](const registries::ColunaInfo& coluna, const QString& chave) -> std::optional<registries::ConsultaPesquisa> {
        registries::ConsultaPesquisa p = registries::MontaPesquisa(QStringLiteral("despesasfixas"), QStringLiteral("id"), coluna, chave);
        // The condition is appended as it is, so the SQL from MontaPesquisa has to end inside its
        // WHERE clause, with no ORDER BY after it. A row whose ocultar is null is left out too,
        // because null = 'N' is not true in SQL.
        p.sql += QStringLiteral(" AND ocultar = 'N'");
        return p;
    };
    return d;
}

int TransferirDespesasFixas(QSqlDatabase db, const QDate& hoje, platform::Interlocutor& quem)
{
    // Declining returns before the database is touched.
    if (!quem.pergunta(kPerguntaTransferir)) return 0;
    int n = 0;
    try {
        // The count is assigned only when Gerar returns normally, so a throw never leaves a
        // partial number in n.
        n = Gerar(db, DespesasFixas(), hoje);
    } catch (const std::exception& e) {
        // The exception goes along with phrases for what was running, what may have been
        // generated, what to look at and what to repeat, so the message can be put together to
        // suit the failure. The last phrase is empty here; the transfer of fixed incomes uses it
        // to say that nothing was printed.
        quem.erro(funcoes::MensagemFalhaGravacao(
            e, QStringLiteral("Ocorreru um erro inesperado!!\rErro: ") + funcoes::MensagemErroUsuario(e),
            {QStringLiteral("as despesas fixas eram transferidas"), QStringLiteral("as contas a pagar do mês foram geradas"),
             QStringLiteral("as contas a pagar das despesas fixas"), QStringLiteral("transferir de novo"), {}}));
        return 0;
    }
    // The notice does not depend on n: a run that inserts no payable shows it as well and returns
    // 0, so a caller can't tell that case from a declined or failed run by the number alone.
    quem.aviso(kLancado);
    return n;
}

}  // namespace Fixas
