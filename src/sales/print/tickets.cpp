/*
 * Prints the kitchen call tickets and the department tickets of a sale. For the kitchen, the items
 * are read, those that open a new call draw a number from the day's counter in table chamada, and
 * one byte list is built and sent twice. For departments, each one set up for the station gets its
 * own ticket on its own printer. The two ticket builders touch neither database nor printer: they
 * work from records, settings and a time handed to them.
 */
#include "sales/print/tickets.h"

#include "cash/comprovantes.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QSqlQuery>

namespace UFuncoesVendas {

namespace {

using namespace texto;

// The literals hold accents and "§", so they are decoded as UTF-8.
QString Tk(const char* t) { return QString::fromUtf8(t); }

// A database whose repeated day rows still keep the unique key from being made: the day's row is
// read and rewritten under an advisory lock of the counter instead.
int chamadaSemChave(QSqlDatabase db)
{
    int numero = 0;
    funcoes::EmTransacao(db, [&] {
        // The lock lasts until the transaction ends, so a second station waits here and then sees
        // the first one's number. Without it, two stations could both find no row for today and
        // both insert number 1.
        pgdireto::Executa(db, Tk("SELECT pg_advisory_xact_lock(1364609601)"));
        const auto r = pgdireto::Executa(db, Tk("UPDATE chamada SET numero = COALESCE(numero, 0) + 1 WHERE data = "
                                                "current_date RETURNING numero"));
        if (!r.vazio()) {
            // The update raises every row of the day and the first one returned gives the number.
            // The return leaves only the lambda, which skips the insert below.
            numero = r.linhas[0][0] ? r.linhas[0][0]->toInt() : 1;
            return;
        }
        pgdireto::Executa(db, Tk("INSERT INTO chamada (numero, data) VALUES (1, current_date)"));
        numero = 1;
    });
    return numero;
}

}  // namespace

int GerarChamadaItens(QSqlDatabase db)
{
    try {
        // One statement creates or raises the day's row, so simultaneous calls get different
        // numbers: 1 for the first call of the day, then 2, 3. A null counter counts as 0.
        const auto r = pgdireto::Executa(db, Tk("INSERT INTO chamada (numero, data) VALUES (1, current_date) ON CONFLICT "
                                                "(data) DO UPDATE SET numero = COALESCE(chamada.numero, 0) + 1 "
                                                "RETURNING numero"));
        return r.linhas.at(0).at(0)->toInt();
    } catch (const EDatabaseError& e) {
        // 42P10 is PostgreSQL's answer when no unique key matches the ON CONFLICT column. Inside
        // an open transaction that error has already aborted it and no further statement would
        // run, so the fallback is tried only outside one; other errors go up unchanged.
        if (e.SqlState() != QLatin1String("42P10") || funcoes::ProfundidadeTransacao(db) > 0) throw;
        return chamadaSemChave(db);
    }
}

std::vector<Registro> ItensChamada(QSqlDatabase db, int numero)
{
    // The active test sits in the join, not in WHERE, so an item whose product is inactive or gone
    // still comes back, with achado false. Moved to WHERE, it would drop such items and change
    // when the caller finds the list empty. The pk order decides which call an item prints under.
    return Registro::Ler(db, Tk("SELECT v.pk, v.qtd, p.nome, p.un, COALESCE(p.nova_chamada, false) AS nova_chamada, "
                                "p.codigo IS NOT NULL AS achado FROM vendas2 v LEFT JOIN produtos p ON p.codigo = "
                                "v.codigo_produto AND p.ativo = TRUE WHERE v.numero = $1::integer ORDER BY v.pk"),
                         {QString::number(numero)});
}

// An item with nova_chamada opens a block with header and number; the items after it print under
// that block until the next one opens. With items A (new), B and C (new) numbered 7 and 8, the
// paper shows header 7, A, B, header 8, C. The single cut comes at the end, so all blocks leave on
// one strip.
Escritas TicketsChamada(const Registro& venda, const std::vector<Registro>& itens, const QMap<qint64, int>& numeros,
                        const AjustesImpressao& a, const QDateTime& agora)
{
    Escritas e = Inicio(a.venda.Texto(Tk("porta")));
    for (const Registro& i : itens) {
        if (!i.Logico(Tk("achado"))) continue;
        if (i.Logico(Tk("nova_chamada"))) {
            e.push_back(Ln(Tracos(46)));
            e.push_back(Ln(C(a.empresa.fantasia)));
            e.push_back(Ln(L(Tk("Data do Pedido: ") + Data(agora.date()), 28) + R(Tk("Hora: ") + Hora(agora.time()), 28)));
            e.push_back(Ln(L(venda.Texto(Tk("numero")), 28)));
            e.push_back(Ln(L(Tk("Vendedor: ") + venda.Texto(Tk("codigo_vendedor")) + Tk(" - ") +
                                 venda.Texto(Tk("nome_vendedor")).trimmed(), 48)));
            e.push_back(Ln(L(Tk("Senha "), 48)));
            // A pk missing from the map would print 0, so the caller must number the items by the
            // same two flags tested here.
            e.push_back(Ln(L(QString::number(numeros.value(i.Inteiro(Tk("pk")))), 28)));
        }
        // 33, 3 and 12 columns fill the 48 of the line.
        e.push_back(Ln(L(i.Texto(Tk("nome")), 33) + L(i.Texto(Tk("un")), 3) + R(Quantidade(i.Numero(Tk("qtd"))), 12)));
    }
    e.push_back(Branco());
    e.push_back(Ln(Tracos(46)));
    e.push_back(Branco());
    Brancos(e, a.venda.Inteiro(Tk("numero_linhas_pular")));
    e.push_back(kCorte);
    return e;
}

Escritas TicketDepartamento(const Registro& venda, const std::vector<Registro>& itens, const AjustesImpressao& a,
                            const QDateTime& agora)
{
    Escritas e = Inicio(a.venda.Texto(Tk("porta")));
    e.push_back(Ln(Tracos(48)));
    e.push_back(Ln(C(Tk("N§ Venda: ") + venda.Texto(Tk("numero")))));
    if (a.venda.Logico(Tk("imprimir_senha_para_retirada"))) {
        e.push_back(Branco());
        e.push_back(Ln(C(Tk("N§ Senha: ") + venda.Texto(Tk("sequencia_dia")))));
        e.push_back(Branco());
    }
    e.push_back(Ln(L(Tk("Data: ") + Data(agora.date()), 16) + R(Tk("Hora: ") + Hora(agora.time()), 20)));
    e.push_back(Ln(L(Tk("Garcom: ") + venda.Texto(Tk("codigo_vendedor")) + Tk(" - ") +
                         venda.Texto(Tk("nome_vendedor")).trimmed(), 48)));
    bool obs = false;
    for (const char* o : {"obs1", "obs2", "obs3", "obs4"}) obs = obs || !venda.Texto(Tk(o)).trimmed().isEmpty();
    // Observacoes writes nothing when all notes are blank, so the same test is made here to leave
    // out the spacing line too.
    if (obs) e.push_back(Branco());
    Observacoes(e, venda);
    e.push_back(Branco());
    e.push_back(Ln(L(Tk("Codigo"), 13) + L(Tk("Produto"), 30) + L(Tk("QTD"), 4)));
    e.push_back(Ln(Tracos(48)));
    for (const Registro& i : itens)
        e.push_back(Ln(L(i.Texto(Tk("codigo_produto")), 13) + L(i.Texto(Tk("nome_produto")).trimmed(), 30) +
                       R(Quantidade(i.Numero(Tk("qtd"))), 5)));
    e.push_back(Ln(Tracos(48)));
    e.push_back(Branco());
    Brancos(e, a.venda.Inteiro(Tk("numero_linhas_pular")));
    e.push_back(Branco());
    e.push_back(kCorte);
    return e;
}

// False means that nothing was tried: the setting is off or the sale has no items. A failure is
// shown to the user and still returns true, so true does not prove that paper came out.
bool ImprimirCozinha(QSqlDatabase db, int numero, const AjustesImpressao& a, platform::Interlocutor& quem)
{
    if (!a.venda.Logico(Tk("imprimir_chamada"))) return false;
    try {
        const Registro venda =
            Registro::Primeiro(db, Tk("SELECT * FROM vendas1 WHERE numero = $1::integer"), {QString::number(numero)});
        const std::vector<Registro> itens = ItensChamada(db, numero);
        if (itens.empty()) {
            quem.alerta(Tk("Nenhum item para impressão!"));
            return false;
        }
        QMap<qint64, int> numeros;
        // Numbers are drawn once, before the text is built, in item order. Drawing them inside the
        // print loop would give the two copies different numbers.
        for (const Registro& i : itens)
            if (i.Logico(Tk("achado")) && i.Logico(Tk("nova_chamada"))) numeros.insert(i.Inteiro(Tk("pk")), GerarChamadaItens(db));
        const Escritas e = TicketsChamada(venda, itens, numeros, a, UFuncoesCaixa::RelogioNegocio::Agora());
        const bool seta = a.venda.Logico(Tk("seta_impressora_padrao"));
        const QString outra = a.venda.Texto(Tk("outra_impressora"));
        // Two copies of the same bytes; when the first is not printed, the second is not tried.
        for (int passo = 0; passo < 2; ++passo)
            if (!UFuncoesCaixa::ImprimirComprovante(Tk("Impressão chamadas itens"), e, seta, outra)) break;
    } catch (const std::exception& ex) {
        quem.erro(Tk("Erro no momento de imprimir os itens para a chamada.\rErro: ") + funcoes::MensagemErroUsuario(ex));
    }
    return true;
}

// Nothing is caught here: an exception reaches the caller and the departments after it get no
// ticket. A false result from the print call is ignored, and the loop goes on.
void ImprimirDepartamentos(QSqlDatabase db, const Registro& venda, const AjustesImpressao& a, int estacao)
{
    if (!a.venda.Logico(Tk("imprimir_departamento"))) return;
    const auto departamentos = Registro::Ler(db, Tk("SELECT codigo_departamento, impressora FROM parametros_departamentos "
                                                    "WHERE estacao = $1::integer ORDER BY codigo_departamento"),
                                             {QString::number(estacao)});
    // Read once, so all the tickets of the sale carry the same time.
    const QDateTime agora = UFuncoesCaixa::RelogioNegocio::Agora();
    for (const Registro& dep : departamentos) {
        const auto itens = Registro::Ler(db, Tk("SELECT v.* FROM vendas2 v JOIN produtos p ON p.codigo = v.codigo_produto "
                                                "WHERE v.numero = $1::integer AND p.codigo_departamento = $2::integer "
                                                "ORDER BY v.pk"),
                                         {venda.Texto(Tk("numero")), dep.Texto(Tk("codigo_departamento"))});
        // A department with nothing in this sale gets no ticket, rather than an empty one.
        if (itens.empty()) continue;
        UFuncoesCaixa::ImprimirComprovante(Tk("Impressão de departamento"), TicketDepartamento(venda, itens, a, agora), true,
                                           dep.Texto(Tk("impressora")));
    }
}

}  // namespace UFuncoesVendas
