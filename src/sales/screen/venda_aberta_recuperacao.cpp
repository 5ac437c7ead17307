// The open sale kept in the station's tables: opening it again, discarding it, and rows brought from other documents.
#include "sales/screen/venda_aberta.h"
#include "sales/screen/venda_aberta_interno.h"
#include "sales/screen/venda_pendente.h"

#include "cash/funcoes_caixa.h"
#include "sales/screen/puxar_venda.h"
#include "shell/principal/acesso/usuarios.h"

#include <algorithm>

namespace TelaVenda {

using namespace aberta;

bool VendaAberta::Abrir()
{
    if (!reservada_) {
        if (!UFuncoesVendas::ReservarEstacao(t_.estacao, db_)) {
            interlocutor().alerta(
                QStringLiteral("A tela de vendas já está aberta nesta estação (%1) em outra janela ou "
                               "outro computador.")
                    .arg(t_.estacao));
            return false;
        }
        reservada_ = true;
        // The reservation lives in the server's session: a reconnect (the server restarted, the
        // network came back) starts one without it, and another computer could open this station.
        // The destructor takes the callback back, so the sale outlives every call of it.
        const int estacao = t_.estacao;
        restauracao_ = funcoes::RegistrarRestauracaoSessao(db_.connectionName(), [this, estacao](QSqlDatabase db) {
            bool ok = false;
            try {
                ok = UFuncoesVendas::ReservarEstacao(estacao, db);
            } catch (const std::exception&) {
                return;  // the connection fell again: the next reopening tries once more
            }
            if (!ok)
                interlocutor().alerta(
                    QStringLiteral("A tela de vendas desta estação (%1) foi aberta em outro computador "
                                   "enquanto o servidor estava fora de alcance. Feche uma das duas.")
                        .arg(estacao));
        });
    }
    const QStringList erros = UFuncoesVendas::CriarTabelas(t_, db_);
    if (!erros.isEmpty()) {
        interlocutor().erro(erros.join(QLatin1Char('\n')));
        return false;
    }
    return PendenteDoUsuario();
}

bool VendaAberta::PendenteDoUsuario()
{
    // A sale kept at a logoff is its user's: another user neither takes it up nor drops it, unless
    // a manager releases the drop (the release logged with the drop).
    const auto p = LerVendaPendente(db_, t_.estacao);
    if (!p || p->usuario.isEmpty() ||
        p->usuario.compare(UFuncoesCaixa::Host().UsuarioNome().trimmed(), Qt::CaseInsensitive) == 0)
        return true;
    // "Não" by default: the Enter of a scan typed behind the key that opened the screen drops nothing
    if (interlocutor().pergunta(MensagemPendenteDeOutro(*p), QString(), false) &&
        UFuncoesUsuarios::VerficaUsuarioGerente()) {
        UFuncoesUsuarios::UltimaLiberacao() = UFuncoesUsuarios::LiberacaoPendente{
            QStringLiteral("Descartar a venda guardada por ") + p->usuario, UFuncoesUsuarios::usuario_gerente()};
        descartarGuardada_ = true;
        return true;
    }
    return false;
}

void VendaAberta::carregar()
{
    itens_.clear();
    grade_.clear();
    lote_.clear();
    const auto r = Q(db_, QStringLiteral("SELECT pk, ") + kColunasItemAberto + QStringLiteral(" FROM ") + t_.vendas2 +
                              QStringLiteral(" ORDER BY num_item NULLS LAST, pk"));
    for (const auto& l : r.linhas) itens_.push_back(LerItemAberto(l));
    servicos_.clear();
    const auto sv = Q(db_, QStringLiteral("SELECT pk, COALESCE(codigo_servico, 0), servico, aliquota, COALESCE(valor, 0), "
                                          "COALESCE(custo, 0), COALESCE(valor_total, 0), COALESCE(qtd, 1), "
                                          "COALESCE(pk_orcamentos2, 0), COALESCE(numero_orcamentos1, 0), "
                                          "COALESCE(pk_os2, 0), COALESCE(numero_os1, 0) FROM ") +
                               t_.vendas6 + QStringLiteral(" WHERE codigo_servico IS NOT NULL ORDER BY pk"));
    for (const auto& l : sv.linhas)
        servicos_.push_back({TxtAberto(l[0]).toInt(), TxtAberto(l[1]).toInt(), TxtAberto(l[2]), TxtAberto(l[3]),
                             MoedaLida(l[4]), MoedaLida(l[5]), MoedaLida(l[6]), DecLido(l[7]),
                             TxtAberto(l[8]).toInt(), TxtAberto(l[9]).toInt(), TxtAberto(l[10]).toInt(),
                             TxtAberto(l[11]).toInt()});
    const auto g = Q(db_, QStringLiteral("SELECT pk, codigo_produto, COALESCE(codigo_tamanho, 0), COALESCE(codigo_cor, 0), "
                                         "COALESCE(qtd, 0) FROM ") +
                              t_.grade + QStringLiteral(" ORDER BY pk"));
    for (const auto& l : g.linhas)
        grade_.push_back({TxtAberto(l[0]).toInt(), TxtAberto(l[1]).toLongLong(), TxtAberto(l[2]).toInt(),
                          TxtAberto(l[3]).toInt(), TxtAberto(l[4]).toInt()});
    const auto lt = Q(db_, QStringLiteral("SELECT pk, codigo_produto, lote, COALESCE(lote_pk, 0), COALESCE(qtd, 0), "
                                          "COALESCE(entregue, false) FROM ") +
                               t_.lote + QStringLiteral(" ORDER BY pk"));
    for (const auto& l : lt.linhas)
        lote_.push_back({TxtAberto(l[0]).toInt(), TxtAberto(l[1]).toLongLong(), TxtAberto(l[2]),
                         TxtAberto(l[3]).toInt(), DecLido(l[4]), SimLido(l[5])});
}

bool VendaAberta::vendaLimpa() const
{
    return Q(db_, QStringLiteral("SELECT 1 FROM ") + t_.vendas1 + QStringLiteral(" LIMIT 1")).vazio();
}

void VendaAberta::RecarregarDasTabelas()
{
    retirarPuxadasPendentes();
    carregar();
    totalizar();
    GravarCabecalho();
    mudou();
}

bool VendaAberta::descartarPendente()
{
    try {
        const auto h = Q(db_, QStringLiteral("SELECT COALESCE(codigo_vendedor, 0), nome_vendedor, COALESCE(codigo_cliente, 0), "
                                             "nome_cliente FROM ") +
                                  t_.vendas1 + QStringLiteral(" WHERE numero = 0"));
        if (!h.vazio()) {
            cab_.codigoVendedor = TxtAberto(h.linhas[0][0]).toInt();
            cab_.nomeVendedor = TxtAberto(h.linhas[0][1]);
            cab_.codigoCliente = TxtAberto(h.linhas[0][2]).toInt();
            cab_.nomeCliente = TxtAberto(h.linhas[0][3]);
        }
        Currency total;
        for (const ItemAberto& it : itens_) total += it.linha.valorTotal;
        for (const ServicoAberto& sv : servicos_) total += sv.valorTotal;
        const QString texto = QStringLiteral("VENDA ANTERIOR NÃO FINALIZADA DESCARTADA: %1 ITEM(NS), %2 SERVIÇO(S), TOTAL R$ %3")
                                  .arg(itens_.size())
                                  .arg(servicos_.size())
                                  .arg(total.toStringBR(2, true));
        // a commit whose answer was lost is found done by the sale's header being gone
        funcoes::EmTransacaoConferida(
            db_,
            [&] {
                for (const ItemAberto& it : itens_)
                    if (it.codigoProduto != 0) registrarExclusao(it);
                Q(db_, QStringLiteral("INSERT INTO log (estacao, operacao, codigo_vendedor, nome_vendedor, codigo_cliente, "
                                      "nome_cliente, codigo_usuario, nome_usuario) VALUES ($1, $2, $3, $4, $5, $6, $7, $8)"),
                  {QString::number(t_.estacao), texto, InteiroOuNulo(cab_.codigoVendedor),
                   TextoOuNulo(cab_.nomeVendedor.left(60)), InteiroOuNulo(cab_.codigoCliente),
                   TextoOuNulo(cab_.nomeCliente.left(100)), InteiroOuNulo(UFuncoesCaixa::Host().UsuarioId()),
                   TextoOuNulo(UFuncoesCaixa::Host().UsuarioNome().left(100))});
                UFuncoesVendas::LimparTabelasTMP(t_, db_);
                UFuncoesUsuarios::RegistrarLiberacao(db_, QStringLiteral("Inclusão de Vendas"));
            },
            [&] { return vendaLimpa(); });
    } catch (const std::exception& e) {
        interlocutor().erro(QStringLiteral("Não foi possível limpar tabelas temporárias, erro: ") +
                            funcoes::MensagemErroUsuario(e));
        return false;
    }
    esvaziar();
    return true;
}

bool VendaAberta::DefinirDocumento(const QString& texto)
{
    const QString t = texto.trimmed();
    bool ok = false;
    const int numero = t.toInt(&ok);
    if (!ok && !t.isEmpty()) {
        interlocutor().alerta(QStringLiteral("Documento inválido, informe somente números!"));
        EscolherDocumento(0);
        return false;
    }
    if (par_.ramoAtividade != 2 || t.isEmpty() || numero == 0) {
        EscolherDocumento(numero);
        return true;
    }
    const QString repetida = QStringLiteral("Já existe uma venda para esta OS");
    // A posted sale carrying the order, by its document or by an item brought from it. A sale posted
    // without a document carries its own number there, which says nothing of the order of that number.
    const auto vendida = Q(db_, QStringLiteral("SELECT 1 FROM vendas1 v1 WHERE v1.lancado = 'S' AND ((v1.documento = "
                                               "$1::integer AND v1.documento <> v1.numero) OR EXISTS (SELECT 1 FROM "
                                               "vendas2 v2 WHERE v2.numero = v1.numero AND v2.numero_os1 = "
                                               "$1::integer)) LIMIT 1"),
                           {QString::number(numero)});
    if (!vendida.vazio()) {
        interlocutor().alerta(repetida);
        EscolherDocumento(0);
        return false;
    }
    // "007" or "+7" is rewritten as 7 and taken up on the next pass.
    if (t != QString::number(numero)) {
        EscolherDocumento(numero);
        return false;
    }
    // An order the posting already wrote off (baixar_os 1) was sold.
    const auto baixada = Q(db_, QStringLiteral("SELECT 1 FROM os WHERE codigo = $1::integer AND baixar_os = 1"),
                           {QString::number(numero)});
    if (!baixada.vazio()) {
        interlocutor().alerta(repetida);
        EscolherDocumento(0);
        return false;
    }
    EscolherDocumento(numero);
    if (!par_.pesquisaOsDocumento) CarregaProdutosOSOtica(*this, numero);
    return true;
}

// ---- rows brought from other documents ----

int VendaAberta::AcrescentarItem(ItemAberto it, bool verificarEstoque)
{
    it.pk = 0;
    it.linha.numItem = 0;
    itens_.push_back(std::move(it));
    const int linha = int(itens_.size()) - 1;
    Decimal estoque, ponto;
    if (verificarEstoque && lerEstoque(itens_.back().codigoProduto, &estoque, &ponto) &&
        !verificaEstoque(linha, estoque, ponto, nullptr))
        return -1;
    postar(itens_[size_t(linha)]);
    mudou();
    return linha;
}

void VendaAberta::PuxarInteiro(const std::function<void()>& escrita, const OrigemPuxada& origem)
{
    // Half a document in the sale would close the whole of it when the sale is paid, and keep it
    // from being pulled again; an order's advance without its lines would take money off the sale.
    // What an earlier pull left half written comes out first, before this one writes.
    retirarPuxadasPendentes();
    const CabecalhoAberto antes = cab_;
    const auto itens = itens_;
    const auto servicos = servicos_;
    const auto grade = grade_;
    const auto lote = lote_;
    const auto voltar = [&] {
        cab_ = antes;
        itens_ = itens;
        servicos_ = servicos;
        grade_ = grade;
        lote_ = lote;
    };
    puxando_ = true;
    try {
        escrita();
    } catch (...) {
        puxando_ = false;
        voltar();
        cabGravado_ = QStringLiteral("?");  // written again from the header as it was
        puxadasPendentes_.push_back(origem);
        try {
            // the connection still there (another failure): the rows taken out now
            RecarregarDasTabelas();
        } catch (const std::exception&) {
            // it fell: the sale as it was, its rows taken out and read again once the connection
            // is made again (RecarregarDasTabelas, which the screen runs then)
            voltar();
            mudou();
        }
        throw;
    }
    puxando_ = false;
    // an order whose products and services were all declined brought only its advance
    soltarAdiantamentosSemLinhas();
}

bool VendaAberta::RetirarPuxadasPendentes()
{
    if (puxadasPendentes_.empty()) return false;
    RecarregarDasTabelas();
    return true;
}

void VendaAberta::retirarPuxadasPendentes()
{
    if (puxadasPendentes_.empty()) return;
    pgdireto::Lote lote(db_);
    for (const OrigemPuxada& o : puxadasPendentes_) {
        const QString n = QString::number(o.numero);
        lote.Adicionar(QStringLiteral("DELETE FROM ") + t_.vendas2 + QStringLiteral(" WHERE ") + o.itens, {n});
        lote.Adicionar(QStringLiteral("DELETE FROM ") + t_.vendas6 + QStringLiteral(" WHERE ") + o.servicos, {n});
    }
    // the table, service share and advance a service order brings are written apart from the header
    lote.Adicionar(QStringLiteral("UPDATE ") + t_.vendas1 +
                       QStringLiteral(" SET numero_mesa = $1, comissao = $2, adiantamento = $3 WHERE numero = 0 AND "
                                      "(COALESCE(NULLIF(TRIM(numero_mesa), ''), '0') <> $1 OR COALESCE(comissao, 0) <> "
                                      "$2::numeric OR COALESCE(adiantamento, 0) <> $3::numeric)"),
                   {QString::number(cab_.numeroMesa), DecAberto(cab_.totais.comissao), MoedaAberta(cab_.adiantamento)});
    lote.Enviar();
    puxadasPendentes_.clear();
}

Currency VendaAberta::AdiantamentoDaVersao(const QString& versao)
{
    // the version opens with the order's cash and card parts (SqlVersaoOrdem)
    const QStringList p = versao.split(QLatin1Char('|'));
    return Currency::fromString(p.value(0)) + Currency::fromString(p.value(1));
}

void VendaAberta::DefinirOrcamentoPuxado(int numero, const QString& versao)
{
    cab_.versoesOrcamentos[numero] = versao;
    GravarCabecalho();
}

void VendaAberta::DefinirOrdemPuxada(int numero, const QString& adiantamento)
{
    cab_.versoesOrdens[numero] = adiantamento;
    GravarCabecalho();
}

void VendaAberta::DefinirOticaPuxada(int numero, const QString& versao)
{
    cab_.versoesOtica[numero] = versao;
    GravarCabecalho();
}

void VendaAberta::soltarAdiantamentosSemLinhas()
{
    if (puxando_) return;
    const size_t ordens = cab_.versoesOrdens.size();
    Currency solto;
    for (auto o = cab_.versoesOrdens.begin(); o != cab_.versoesOrdens.end();) {
        const int n = o->first;
        const bool linhas =
            std::any_of(itens_.begin(), itens_.end(), [n](const ItemAberto& i) { return i.numeroOs1 == n && i.pkOs2 > 0; }) ||
            std::any_of(servicos_.begin(), servicos_.end(), [n](const ServicoAberto& s) { return s.numeroOs1 == n; });
        if (linhas) {
            ++o;
            continue;
        }
        solto += AdiantamentoDaVersao(o->second);
        o = cab_.versoesOrdens.erase(o);
    }
    if (solto.isZero()) {
        if (cab_.versoesOrdens.size() != ordens) GravarCabecalho();
        return;
    }
    DefinirMesa(cab_.numeroMesa, cab_.totais.comissao, cab_.adiantamento - solto);
}

void VendaAberta::AcrescentarServico(ServicoAberto sv)
{
    sv.pk = 0;
    if (!(sv.qtd > Decimal())) sv.qtd = Decimal::fromInt(1);
    const Currency total = sv.valorTotal;
    servicos_.push_back(sv);
    ServicoAberto& s = servicos_.back();
    // The origin's total stands when the rounding mode sets none.
    if (!ArredondaLinha(Fracao(s.qtd) * Fracao(s.valor), par_.linha.modo)) s.valorTotal = total;
    gravarServico(s);
}

void VendaAberta::DefinirObservacoes(const QStringList& obs)
{
    cab_.obs1 = obs.value(0).left(96);
    cab_.obs2 = obs.value(1).left(96);
    cab_.obs3 = obs.value(2).left(96);
    cab_.obs4 = obs.value(3).left(96);
    Q(db_, QStringLiteral("UPDATE ") + t_.vendas1 + QStringLiteral(" SET obs2 = $1, obs3 = $2, obs4 = $3 WHERE numero = 0"),
      {TextoOuNulo(cab_.obs2), TextoOuNulo(cab_.obs3), TextoOuNulo(cab_.obs4)});
    GravarCabecalho();
}

void VendaAberta::DefinirAgenda(int codigo, const QString& obs)
{
    cab_.codigoAgenda = codigo;
    cab_.obs1 = obs;
    cab_.tipo = par_.iniciarVendaTipo;
    cab_.pessoa = QStringLiteral("F");
    Q(db_, QStringLiteral("UPDATE ") + t_.vendas1 + QStringLiteral(" SET codigo_agenda = $1 WHERE numero = 0"),
      {InteiroOuNulo(codigo)});
    GravarCabecalho();
    mudou();
}

void VendaAberta::DefinirMesa(int numero, Decimal comissao, Currency adiantamento)
{
    cab_.numeroMesa = numero;
    cab_.totais.comissao = comissao;
    cab_.adiantamento = adiantamento;
    Q(db_, QStringLiteral("UPDATE ") + t_.vendas1 +
               QStringLiteral(" SET numero_mesa = $1, comissao = $2, adiantamento = $3 WHERE numero = 0"),
      {QString::number(numero), DecAberto(comissao), MoedaAberta(adiantamento)});
    totalizar();
    GravarCabecalho();
    mudou();
}

void VendaAberta::DefinirCargaMesa(int ultimoItem, int ultimoAdiantamento, std::optional<QString> estadia,
                                   std::optional<QString> linhas)
{
    cab_.ultimoItemMesa = ultimoItem;
    cab_.ultimoAdiantamentoMesa = ultimoAdiantamento;
    cab_.estadiaApartamento = std::move(estadia);
    cab_.linhasMesa = std::move(linhas);
}

}  // namespace TelaVenda
