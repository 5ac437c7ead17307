/*
 * Posts the order typed at a station: copies the work tables into os1, os2, os3, osmec and
 * os_anexos and empties them, all in one transaction. Lancar reads the header first, because it
 * decides whether there is an advance, a vehicle or an agenda to deal with; it then asks its
 * questions, locks the register if money is involved, and runs the steps. inserirCabecalho must
 * come before the other inserts, since the number it returns ties their rows to the order.
 * Printing and the agenda wait until the order is committed.
 */
#include "orders/service/lancamento_os.h"

#include "cash/funcoes_caixa.h"
#include "cash/lancamentos_caixa.h"
#include "orders/tables/valores_sql.h"
#include "registries/cadastros/veiculos.h"
#include "sales/posting/sql_venda.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/formularios.h"

#include <optional>

namespace orders::servico {

namespace {

namespace sqlv = UFuncoesVendas::sql;

constexpr int kTentativasOs = 12;

// Announces a step just before its work begins; with no aoPasso set it does nothing.
void passo(const SessaoOs& s, const char* nome)
{
    if (s.aoPasso) s.aoPasso(nome);
}

// What the posting decides before its transaction, from the header work row.
struct CabecalhoTrabalho {
    Currency dinheiro, cartao;
    registries::Veiculo veiculo;
    bool agenda = false;  // a service line asks for the agenda
    // Either amount above zero is enough: 0 in cash and 50 on the card is an advance. The answer
    // governs the register check, the lock, the movement and the wording of a failure, and it
    // stays the same throughout because the amounts are read once.
    bool Adiantamento() const { return dinheiro > Currency() || cartao > Currency(); }
};

std::optional<CabecalhoTrabalho> lerCabecalho(QSqlDatabase db, const Rascunho& t)
{
    // The COALESCE calls replace nulls before the values are converted. The one around bool_or
    // matters when no service was typed, because an aggregate over no rows gives null, here taken
    // as no agenda.
    const auto r = sqlv::Q(db,
                           QStringLiteral("SELECT COALESCE(dinheiro, 0), COALESCE(cartao, 0), COALESCE(codigo_veiculo, 0), "
                                          "COALESCE(placa_veiculo, ''), COALESCE(frota, ''), COALESCE(km::text, ''), "
                                          "COALESCE(modelo, ''), COALESCE(codigo_cliente, 0), COALESCE(nome_cliente, ''), "
                                          "(SELECT COALESCE(bool_or(abre_agenda_os), false) FROM %2 WHERE codigo_servico "
                                          "IS NOT NULL) FROM %1 LIMIT 1")
                               .arg(t.Nome(kCabecalho), t.Nome(kServicos)));
    // No header row is a result of its own, kept apart from a failed read, which throws.
    if (r.vazio()) return std::nullopt;
    const auto& l = r.linhas[0];
    CabecalhoTrabalho c;
    c.dinheiro = sqlv::Moeda(l[0]);
    c.cartao = sqlv::Moeda(l[1]);
    c.veiculo.codigo = sqlv::Int(l[2]);
    c.veiculo.placa = sqlv::Txt(l[3]);
    c.veiculo.frota = sqlv::Txt(l[4]);
    c.veiculo.km = sqlv::Txt(l[5]);
    c.veiculo.modelo = sqlv::Txt(l[6]);
    c.veiculo.codigoCliente = sqlv::Int(l[7]);
    c.veiculo.nomeCliente = sqlv::Txt(l[8]);
    // The boolean arrives as text, and the first letter is enough for both "t" and "true".
    c.agenda = sqlv::Txt(l[9]).startsWith(QLatin1Char('t'));
    return c;
}

// Copies the columns the work table shares with os1, leaving out numero, which comes back from the
// insert, and lancado, which is written as 'S'.
int inserirCabecalho(QSqlDatabase db, const Rascunho& t)
{
    const QStringList cols =
        sqlv::Comuns(db, t.Nome(kCabecalho), QStringLiteral("os1"), {QStringLiteral("numero"), QStringLiteral("lancado")});
    // The list carries its own trailing comma, so the statement holds in both cases: columns a and
    // b give (a, b, lancado) SELECT a, b, 'S', and no shared column gives (lancado) SELECT 'S'.
    const auto r = sqlv::Q(db, QStringLiteral("INSERT INTO os1 (%1lancado) SELECT %1'S' FROM %2 LIMIT 1 RETURNING numero")
                                   .arg(cols.isEmpty() ? QString() : sqlv::Lista(cols) + QStringLiteral(", "),
                                        t.Nome(kCabecalho)));
    // The header was there when Lancar read it but may have gone since. Nothing is inserted then
    // and no number comes back, so the posting stops before other rows are written.
    if (r.vazio()) throw ERascunho(QStringLiteral("não há ordem de serviço em digitação nesta estação."));
    return sqlv::Int(r.linhas[0][0]);
}

// Called inside the posting's transaction, so the money and the order stand or fall together. Cash
// goes to slot 0 and card to slot 3; 100 and 50 give a total of 150.
void lancarAdiantamento(QSqlDatabase db, const CabecalhoTrabalho& c, int numero)
{
    UFuncoesCaixa::DadosMovimento m;
    m.operacao = u'A';
    m.numeroCaixa = UFuncoesCaixa::vNumeroCaixa;
    m.turno = UFuncoesCaixa::vTurno;
    m.data = UFuncoesCaixa::RelogioNegocio::Hoje();
    m.valores[0] = c.dinheiro;
    m.valores[3] = c.cartao;
    // the register's list tells whose order the money is for, and how much
    m.total = c.dinheiro + c.cartao;
    m.codigoCliente = c.veiculo.codigoCliente;
    m.nomeCliente = c.veiculo.nomeCliente;
    // The movement is posted first, and its result is what gets linked to the order through
    // numero_os.
    orders::sqlv::VincularMovimento(db, UFuncoesCaixa::LancarMovimento(db, m), QStringLiteral("numero_os"), numero);
}

void inserirProdutos(QSqlDatabase db, const Rascunho& t, int numero)
{
    // numero is left out because the statement supplies it itself, and pk because the work table's
    // keys mean nothing in os2. Lines without a product code are skipped, and the rest go in as
    // typed.
    const QStringList cols = sqlv::Comuns(db, t.Nome(kProdutos), QStringLiteral("os2"),
                                          {QStringLiteral("pk"), QStringLiteral("numero")});
    sqlv::Q(db,
            QStringLiteral("INSERT INTO os2 (numero, %1) SELECT $1::integer, %1 FROM %2 WHERE codigo_produto IS NOT NULL "
                           "ORDER BY pk")
                .arg(sqlv::Lista(cols), t.Nome(kProdutos)),
            {sqlv::N(numero)});
}

// The service lines take their keys before they are written, so their technicians follow them in
// the same statement; a technician of a line deleted on the screen matches no line and stays out.
void inserirServicos(QSqlDatabase db, const Rascunho& t, int numero)
{
    // w pairs the old key of a line with its new one: a work line with pk 7 that draws 120 has its
    // technicians, who point at 7, written with os3_pk 120. The keys are drawn over the ordered
    // inner query so they follow the typed order. PostgreSQL runs the insert in s although the
    // final part never reads from it.
    sqlv::Q(db,
            QStringLiteral("WITH w AS (SELECT x.*, nextval(pg_get_serial_sequence('os3', 'pk')) AS novo FROM (SELECT pk, "
                           "codigo_servico, nome_servico, valor_servico, aliquota_servico, qtd, valor_total FROM %1 "
                           "WHERE codigo_servico IS NOT NULL ORDER BY pk) x), s AS (INSERT INTO os3 (pk, numero, "
                           "codigo_servico, nome_servico, valor_servico, aliquota_servico, qtd, valor_total) SELECT novo, "
                           "$1::integer, codigo_servico, nome_servico, valor_servico, aliquota_servico, qtd, valor_total "
                           "FROM w ORDER BY novo RETURNING pk) INSERT INTO osmec (numero, os3_pk, codigo_mecanico, "
                           "nome_mecanico, comissao) SELECT $1::integer, w.novo, m.codigo_mecanico, m.nome_mecanico, "
                           "m.comissao FROM %2 m JOIN w ON w.pk = m.os3_pk WHERE m.codigo_mecanico IS NOT NULL "
                           "ORDER BY m.pk")
                .arg(t.Nome(kServicos), t.Nome(kMecanicos)),
            {sqlv::N(numero)});
}

void inserirAnexos(QSqlDatabase db, const Rascunho& t, int numero)
{
    sqlv::Q(db,
            QStringLiteral("INSERT INTO os_anexos (numero, descricao, nome_arquivo, arquivo) SELECT $1::integer, "
                           "descricao, nome_arquivo, arquivo FROM %1 ORDER BY pk")
                .arg(t.Nome(kAnexos)),
            {sqlv::N(numero)});
}

}  // namespace

ResultadoOs Lancar(QSqlDatabase db, const SessaoOs& s, const ConfigOs& cfg, platform::Interlocutor& quem)
{
    ResultadoOs res;
    const Rascunho t = TabelasOrdemServico(s.estacao);
    std::optional<CabecalhoTrabalho> cab;
    try {
        cab = lerCabecalho(db, t);
    } catch (const std::exception& e) {
        res.mensagem = QStringLiteral("Ocorreu um erro no momento de finalizar a OS.\rErro ") + funcoes::MensagemErroUsuario(e);
        quem.erro(res.mensagem);
        return res;
    }
    if (!cab) {
        res.mensagem = QStringLiteral("Ocorreu um erro no momento de finalizar a OS.\rErro não há ordem de serviço em "
                                      "digitação nesta estação.");
        quem.erro(res.mensagem);
        return res;
    }
    // Every question before any lock: the register for the advance, then the vehicle.
    if (cab->Adiantamento() && !UFuncoesCaixa::StatusCaixaOk(false, true, db, quem)) return res;
    // Case and outer spaces in the typed name do not matter. An order in the name of kConsumidor
    // registers no vehicle, whatever the setting says.
    const bool comVeiculo = cfg.incluirMecanico && cab->veiculo.nomeCliente.trimmed().toUpper() != kConsumidor;
    registries::PreparoVeiculo veiculo;
    if (comVeiculo) veiculo = registries::PreparaVeiculo(cab->veiculo, registries::OrigemVeiculo::OrdemServico, db, quem);
    try {
        // Declared outside the transaction call so the lock outlives the commit or the rollback.
        // It is destroyed on leaving the try, before a handler runs or the success notice opens,
        // so it is not held while a message waits for the user.
        std::optional<UFuncoesCaixa::BloqueioCaixa> trava;
        if (cab->Adiantamento())
            trava.emplace(db, UFuncoesCaixa::BloqueioCaixa::Registro, UFuncoesCaixa::vNumeroCaixa, true);
        // an order whose commit's answer was lost is found by its number, which only this posting took: it is
        // told as posted (the typed order is gone from the work tables with it), never posted a second time
        funcoes::EmTransacaoConferida(
            db,
            [&] {
                // Cleared whenever the body starts, so the check below cannot look for a number
                // left by an earlier run that was rolled back.
                res.numero = 0;
                passo(s, "cabecalho");
                ConferirCadastrosDoCabecalho(db, t.Nome(kCabecalho), QStringLiteral("esta ordem de serviço era digitada"),
                                             QStringLiteral("finalize a OS"));
                res.numero = inserirCabecalho(db, t);
                if (cab->Adiantamento()) {
                    passo(s, "adiantamento");
                    lancarAdiantamento(db, *cab, res.numero);
                }
                passo(s, "produtos");
                inserirProdutos(db, t, res.numero);
                passo(s, "servicos");
                inserirServicos(db, t, res.numero);
                passo(s, "anexos");
                inserirAnexos(db, t, res.numero);
                if (comVeiculo) {
                    passo(s, "veiculo");
                    // Uses the answers gathered before the transaction, so no question is asked
                    // while it is open. A result of zero or less leaves os1 as it was inserted.
                    const int codigo = registries::GravaVeiculo(veiculo, cab->veiculo, registries::OrigemVeiculo::OrdemServico, db);
                    // the order points at the vehicle it registered or found, for its history and the sale
                    if (codigo > 0)
                        sqlv::Q(db, QStringLiteral("UPDATE os1 SET codigo_veiculo = $1::integer WHERE numero = $2::integer"),
                                {sqlv::N(codigo), sqlv::N(res.numero)});
                }
                passo(s, "limpeza");
                // Part of the same transaction: a rollback brings the typed order back for another
                // try, and a commit takes it away, so it cannot be finished twice.
                t.Limpar(db);
            },
            [&] {
                // A zero means the run failed before the header was inserted, so there is no order
                // to look for.
                return res.numero > 0 &&
                       !sqlv::Q(db, QStringLiteral("SELECT 1 FROM os1 WHERE numero = $1::integer"), {sqlv::N(res.numero)})
                            .vazio();
            },
            kTentativasOs);
    } catch (const ERecusaDocumento& e) {
        // The number is dropped so the caller does not receive one that no order holds. This
        // handler stands before the general one, which gives an error box where a refusal gets an
        // alert.
        res.numero = 0;
        res.mensagem = e.Message();
        quem.alerta(res.mensagem);
        return res;
    } catch (const std::exception& e) {
        res.numero = 0;
        // an order that may stand is never told failed: its typed tables may be gone with it, and an
        // advance finished again would be taken twice
        res.mensagem = funcoes::MensagemFalhaGravacao(
            e, QStringLiteral("Ocorreu um erro no momento de finalizar a OS.\rErro ") + funcoes::MensagemErroUsuario(e),
            {QStringLiteral("a ordem de serviço era lançada"), QStringLiteral("ela foi lançada"),
             cab->Adiantamento() ? QStringLiteral("o quadro de ordens de serviço e o caixa (o adiantamento)")
                                 : QStringLiteral("o quadro de ordens de serviço"),
             QStringLiteral("finalizar de novo"), {}});
        quem.erro(res.mensagem);
        return res;
    }
    // The order is committed from here on, so neither the printing nor the agenda changes the
    // result.
    res.ok = true;
    res.mensagem = kMensagemEnviada;
    quem.aviso(res.mensagem);
    if (s.imprimir) s.imprimir(res.numero);
    // The flag was read before the transaction because the service lines it came from are gone
    // from the work tables by now. The question is asked only when it is set.
    if (cab->agenda && quem.pergunta(kPerguntaAgenda)) {
        if (s.abrirAgenda)
            s.abrirAgenda();
        else
            shell::AbrirForm(QStringLiteral("TFrmAgenda"), shell::vUserControl(), QStringLiteral("Agenda"));
    }
    return res;
}

}  // namespace orders::servico
