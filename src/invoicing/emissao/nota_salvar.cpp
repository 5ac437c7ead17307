// "Salvar e Gerar", the posting check and the closing of the note.

#include "invoicing/emissao/nota_nfe.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace nfeemissao {

// Only forms 3 and 5 need the justification; with any other form the text is not even read. Salvar
// calls this after Recarregar, so it judges the header as just read from the table.
RespostaNFe NotaNFe::ChecarContingencia() const
{
    const int forma = m_ctx.parametros.formaEmissao;
    if (forma != 3 && forma != 5)
        return RespostaNFe::Sim();
    const QString j = Texto(QStringLiteral("justificacontingencia")).trimmed();
    if (j.isEmpty())
        return RespostaNFe::Nao(QStringLiteral("Para Emitir uma nota em Contingencia é preciso informar a Justificativa"),
                                PaginaNFe::MotivoContingencia, CampoNFe::Justificativa);
    // The length is taken after trimming, so spaces at the ends do not help: 14 characters are
    // refused, 15 pass. No upper limit is applied here.
    if (j.size() < 15)
        return RespostaNFe::Nao(QStringLiteral("Justificativa de Emissao em Contingencia deve conter no mínimo 15 Caracteres!"),
                                PaginaNFe::MotivoContingencia, CampoNFe::Justificativa);
    return RespostaNFe::Sim();
}

// A finalidade of 1 (complementary) or 3 (return) needs at least one referenced key. Other values,
// and a null one, which toInt turns into 0, pass without counting the keys.
RespostaNFe NotaNFe::ChecarReferencias() const
{
    const int finalidade = Valor(QStringLiteral("finalidade")).toInt();
    if ((finalidade == 3 || finalidade == 1) && ContarReferenciadas() == 0)
        return RespostaNFe::Nao(finalidade == 3
                                    ? QStringLiteral("Para Emitir a nota de devolução precisa referenciar pelo menos uma NFe")
                                    : QStringLiteral("Para Emitir a nota Complementar precisa referenciar pelo menos uma NFe"),
                                PaginaNFe::Referenciadas, CampoNFe::ChaveReferenciada);
    return RespostaNFe::Sim();
}

// The checks run in a fixed order and the first that fails decides the text, page and field shown.
// AtualizaValores must come first, because valor_nota and troco are read further down and would
// otherwise be judged on old figures.
RespostaNFe NotaNFe::Lancar()
{
    AtualizaValores();
    // One product row with either CFOP is enough to let the whole note have a zero value. The
    // count is queried only when finalidade is not 1.
    const bool bonificacao = Valor(QStringLiteral("finalidade")).toInt() == 1
                             || funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM nota2 WHERE numero = :wNumero AND loja = :wLoja "
                                                                 "AND codigo_produto IS NOT NULL AND cfop IN (5910, 6910)"),
                                                  Chave(), m_db)
                                        .toInt()
                                    > 0;
    if (Valor(QStringLiteral("codigo_cliente")).isNull() || Valor(QStringLiteral("codigo_cliente")).toInt() == 0)
        return RespostaNFe::Nao(QStringLiteral("Código Do Cliente não Foi informado !"), PaginaNFe::Principal, CampoNFe::CodigoCliente);
    if (Texto(QStringLiteral("natureza")).trimmed().isEmpty())
        return RespostaNFe::Nao(QStringLiteral("Natureza Da Operação não informada ! Escolha uma na lista; se a lista estiver "
                                               "vazia, cadastre-a em Cadastro > Natureza Operação."),
                                PaginaNFe::Principal);
    if (ContarItens() == 0)
        return RespostaNFe::Nao(QStringLiteral("Nota Sem Produtos !"), PaginaNFe::Principal, CampoNFe::CodigoProduto);
    const Currency total = Moeda(QStringLiteral("valor_nota"));
    if (total.isZero() && !bonificacao)
        return RespostaNFe::Nao(QStringLiteral("Nota Sem Valor !"));
    const QString tipo = Texto(QStringLiteral("tipo"));
    if (tipo == QLatin1String("0") && Moeda(QStringLiteral("troco")).isNegative())
        return RespostaNFe::Nao(QStringLiteral("Nota A Vista não Pode Deixar Débito!"), PaginaNFe::AVista, CampoNFe::Dinheiro);
    if (tipo == QLatin1String("1")) {
        const std::vector<ParcelaNFe> parcelas = Parcelas();
        if (parcelas.empty())
            return RespostaNFe::Nao(QStringLiteral("Parcelas não informadas !"), PaginaNFe::Parcelas, CampoNFe::Parcelamento);
        // The sum is made in whole cents and must match exactly. A note of 100,00 in three
        // instalments of 33,33 gives 9999 against 10000 and is refused; one of them has to be
        // 33,34.
        qint64 soma = 0;
        for (const ParcelaNFe& p : parcelas)
            soma += CentavosNFe(p.valor);
        if (soma != CentavosNFe(total))
            return RespostaNFe::Nao(QStringLiteral("Soma Das Parcelas não Confere Com O Total Da nota !"), PaginaNFe::Parcelas);
    }
    return RespostaNFe::Sim();
}

// The status and the cleared document columns go through one Gravar call, so the note is not left
// back in typing with part of the old document still on it.
void NotaNFe::VoltarEmDigitacao(bool limparXml)
{
    std::vector<std::pair<QString, QVariant>> c = {{QStringLiteral("status"), kStatusEmDigitacao}};
    if (limparXml) {
        c.emplace_back(QStringLiteral("arquivo_gerado"), QVariant());
        c.emplace_back(QStringLiteral("nome_arquivo"), QVariant());
    }
    Gravar(c);
}

void NotaNFe::RegistrarGeracao(const GeracaoNFe& g)
{
    const int forma = m_ctx.parametros.formaEmissao;
    // Form 3 is stored as DPEC and form 4 as FS-DA; every other form, 5 included, is stored as
    // Gerada.
    const QString status = forma == 3 ? QStringLiteral("DPEC") : forma == 4 ? QStringLiteral("FS-DA") : QStringLiteral("Gerada");
    const QString xml = QString::fromUtf8(g.xml);
    // The first function writes, the second tells whether the write stands when the commit's
    // answer is lost. It compares the XML as well as the status, since the status alone could come
    // from an earlier generation.
    funcoes::EmTransacaoConferida(m_db, [&] {
        Gravar({{QStringLiteral("status"), status},
                {QStringLiteral("arquivo_gerado"), xml},
                {QStringLiteral("nome_arquivo"), g.nomeArquivo.left(200)},
                {QStringLiteral("modo_transmissao"), g.modoTransmissao}});
    }, [&] {
        // the commit's answer lost: the note holds this very document
        return funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM nota1 WHERE numero = :wNumero AND loja = :wLoja AND status = :pS "
                                                "AND arquivo_gerado = :pX"),
                                 Chave({{QStringLiteral(":pS"), status}, {QStringLiteral(":pX"), xml}}), m_db)
            .isValid();
    });
}

// Changes no state, so the editing flags and the lease stay as they were and Salvar can run again.
// The texts fill Incerteza by position: keep them in the order of its fields.
RespostaNFe NotaNFe::GeracaoIncerta(const std::exception& e) const
{
    // the note stays in editing: saved again, it is generated again under its number, once
    return RespostaFalhaGravacao(
        e, {QStringLiteral("a nota %1 gerada era gravada").arg(m_numero), QStringLiteral("ela ficou gerada"),
            QStringLiteral("a situação da nota no Gerenciador de NF-e"), QStringLiteral("transmiti-la"),
            QStringLiteral("Salva de novo nesta janela, com a conexão de volta, ela é gerada outra vez sob o mesmo número.")});
}

// Refusals before the generation leave the note in editing, so the user corrects it and saves
// again. In step 6 all three validations run before the first answer is looked at, because they
// are built into one list. After a success the lease is still held, until Encerrar gives it back.
RespostaNFe NotaNFe::Salvar()
{
    const RespostaNFe edicao = SomenteEdicao();
    if (!edicao.Ok())
        return edicao;
    // one save at a time (a second click while the first one runs does nothing)
    if (m_salvando)
        return RespostaNFe::Nao(QString());
    // The flag is set only after the test above, so a refused second call does not clear the flag
    // of the running one. FimSalvar resets it on every way out, exceptions included.
    m_salvando = true;
    struct FimSalvar {
        bool& f;
        ~FimSalvar() { f = false; }
    } fim{m_salvando};
    // 1. the authority may already know this note: its data are brought up to date, nothing more
    if (const auto consultada = Servicos().ConsultaNFE(m_numero, m_loja)) {
        Recarregar();
        return RespostaNFe::Nao(*consultada);
    }
    Recarregar();
    // 2.
    LimparItensVazios();
    // A request left by an earlier save must not reach Encerrar if this one is refused.
    m_transmitir = false;
    // 3. to 5.
    const RespostaNFe contingencia = ChecarContingencia();
    if (!contingencia.Ok())
        return contingencia;
    if (Texto(QStringLiteral("frete")) == QLatin1String("3") && Moeda(QStringLiteral("valor_frete")) > Currency())
        return RespostaNFe::Nao(QStringLiteral("Se a nota Possuir frete, você deve selecionar uma opção de frete!"), PaginaNFe::Nenhuma,
                                CampoNFe::Frete);
    const RespostaNFe referencias = ChecarReferencias();
    if (!referencias.Ok())
        return referencias;
    // 6.
    for (const QString& t : {Servicos().ValidaParametros(*this), Servicos().ValidaProdutos(*this), Servicos().ValidaClientes(*this)})
        if (t != QLatin1String("ok"))
            return RespostaNFe::Nao(t);
    // 7.
    RespostaNFe lancar = Lancar();
    if (!lancar.Ok()) {
        lancar.depois = QStringLiteral("Não Foi Possivel Executar A Operação !");
        return lancar;
    }
    // 8. and 9.: the status and the document are written together once a document exists
    GeracaoNFe g;
    try {
        g = Servicos().GerarNFE(*this, true);
    } catch (const std::exception& e) {
        // With the outcome unknown the document may already be stored, so nothing is cleared here.
        if (funcoes::DesfechoIncerto(e))
            return GeracaoIncerta(e);
        // A known failure puts the note back in typing while the lease is still held, and only
        // then gives the lease up.
        VoltarEmDigitacao(true);
        m_editando = m_flagAlterar = false;
        m_edicao.Liberar();
        RespostaNFe r = RespostaNFe::Nao(QStringLiteral("Erro ao Gerar Arquivo: ") + QString::fromUtf8(e.what()));
        r.erro = true;
        return r;
    }
    // No document and no exception: unlike the failure above, editing and the lease are kept.
    if (!g.gerada || g.xml.isEmpty()) {
        VoltarEmDigitacao(true);
        return RespostaNFe::Nao(g.mensagem.isEmpty() ? QStringLiteral("A NF-e não foi gerada.") : g.mensagem);
    }
    try {
        // When the service has already recorded the document, only the header copy is refreshed,
        // which avoids a second write.
        if (g.gravada)
            Recarregar();
        else
            RegistrarGeracao(g);
    } catch (const funcoes::EDesfechoIncerto& e) {
        return GeracaoIncerta(e);
    }
    // Set only once the document is recorded; from here PerguntaAoFechar is false and Encerrar
    // builds the request.
    m_transmitir = g.transmitir;
    m_editando = m_flagAlterar = m_flagInserir = false;
    return RespostaNFe::Sim();
}

RespostaNFe NotaNFe::ResponderFechamento(bool salvarParaDepois)
{
    if (!PerguntaAoFechar())
        return RespostaNFe::Sim();
    if (!salvarParaDepois)
        return RespostaNFe::Nao(QStringLiteral("Termine de Preencher a nota e Clique em Salvar Para Gerar a NFe"));
    try {
        // Editing ends only after this write succeeds, so after a failure the closing question is
        // still due.
        Gravar({{QStringLiteral("status"), kStatusEmDigitacao}});
    } catch (const std::exception& e) {
        RespostaNFe r = RespostaNFe::Nao(QStringLiteral("Não foi possível salvar a nota para terminá-la mais tarde: ")
                                         + funcoes::MensagemErroUsuario(e));
        r.erro = true;
        return r;
    }
    m_editando = false;
    return RespostaNFe::Sim();
}

// Errors of the clean-up and of the lease release are swallowed so that closing always reaches its
// end and the request is not lost.
std::optional<nfedesk::PedidoGerenciaNFe> NotaNFe::Encerrar()
{
    std::optional<nfedesk::PedidoGerenciaNFe> pedido;
    try {
        if (m_numero)
            LimparItensVazios();
    } catch (const std::exception&) {
        // the rows go with the next AtualizaSQL
    }
    if (m_transmitir && m_numero) {
        const int forma = m_ctx.parametros.formaEmissao;
        // Forms 3 and 4 ask the desk to print; the others, 5 included, ask it to transmit.
        pedido = nfedesk::PedidoGerenciaNFe{forma == 3 || forma == 4 ? nfedesk::PedidoGerenciaNFe::Acao::ImprimirContingencia
                                                                 : nfedesk::PedidoGerenciaNFe::Acao::Transmitir,
                                        m_numero, m_loja};
    }
    // Cleared after the request is built, so a second call returns none.
    m_transmitir = false;
    m_editando = m_flagAlterar = m_flagInserir = false;
    try {
        m_edicao.Liberar();
    } catch (const std::exception&) {
    }
    return pedido;
}

}  // namespace nfeemissao
