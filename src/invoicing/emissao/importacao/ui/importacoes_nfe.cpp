/*
 * Builds the callbacks through which the entry form runs its imports, placing the dialogs and
 * messages around the importers. Missing dialog hooks get their defaults first, and each callback
 * then works from its own copy of the context. The file button ends in the same callback as a path
 * that arrives without a dialog, so both report results alike.
 */
#include "invoicing/emissao/importacao/ui/importacoes_nfe.h"

#include "invoicing/emissao/importacao/importacao_arquivo.h"
#include "invoicing/emissao/importacao/importacao_pedidos.h"
#include "invoicing/emissao/itens/ui/itens_pedidos.h"
#include "invoicing/emissao/itens/ui/itens_referenciadas.h"
#include "shell/mensagens.h"

#include <QDialog>
#include <QFileDialog>

namespace nfeimportacao {

nfeemissao::ImportacoesFormNFe ImportacoesNFe(ContextoImportacoesNFe c)
{
    // The defaults must be set before the lambdas below are made, because those copy c and would
    // not see a later change.
    if (!c.executarDialogo)
        c.executarDialogo = [](QDialog& d) { return d.exec() == QDialog::Accepted; };
    if (!c.escolherArquivo)
        c.escolherArquivo = [](QWidget* janela) {
            return QFileDialog::getOpenFileName(janela, QStringLiteral("Importar XML ou TXT"), QString(),
                                                QStringLiteral("NF-e (*.xml *.txt *.XML *.TXT);;Todos os arquivos (*)"));
        };
    nfeemissao::ImportacoesFormNFe f;
    f.pedido = [c](nfeemissao::NotaNFe& nota, QWidget* janela) {
        ImportacaoPedidosNFe importador(nota);
        return nfeitens::ExecutarImportarPedido(nota.Conexao(), nota.Contexto().estacao, nota.Parametros().controlarSaldoVenda,
                                                importador, c.executarDialogo, janela);
    };
    f.arquivo = [c](nfeemissao::NotaNFe& nota, const QString& arquivo) {
        OpcoesImportacaoArquivo o;
        o.cnpjEmitente = c.cnpjEmitente ? c.cnpjEmitente() : QString();
        o.perguntar = [](const QString& texto) { return funcoes::Pergunta(texto); };
        // This lambda refers to nota, so it must not be kept beyond the import. Without a clock in
        // the context, o.hoje stays as the options initialise it.
        if (nota.Contexto().agora)
            o.hoje = [&nota] { return nota.Contexto().agora().date(); };
        ImportacaoArquivoNFe importacao(nota, o);
        const ResultadoImportacaoArquivo r = importacao.ImportarXmlTxt(arquivo);
        if (!r.mensagem.isEmpty())
            funcoes::Alerta(r.mensagem);
        // Warnings are independent of the message and of the result, so they are shown whether or
        // not the note was imported.
        if (!r.avisos.isEmpty())
            funcoes::Alerta(r.avisos.join(QStringLiteral("\r\n")));
        return r.importado;
    };
    // importar is a copy of f.arquivo, which therefore has to be assigned first; a reference to
    // the local f would dangle after the return.
    f.escolherArquivo = [c, importar = f.arquivo](nfeemissao::NotaNFe& nota, QPushButton* botao, QWidget* janela) {
        return nfeitens::ImportarXmlTxtBotao(
            botao, [&] { return c.escolherArquivo(janela); },
            [&](const QString& arquivo) { return !arquivo.isEmpty() && importar(nota, arquivo); });
    };
    return f;
}

}  // namespace nfeimportacao
