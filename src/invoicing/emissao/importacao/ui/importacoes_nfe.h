#pragma once
// The entry form's imports as the program registers them (frm_emitir_nfe.h): "Importar Pedido"
// runs the order pick and imports the picks; "Importar XML ou TXT" takes a file from the open
// dialog (the button reading "Importando..." meanwhile) and imports it; the command-file monitor's
// file is imported the same way. The questions go through the message host before any write, and
// every refusal, error and product that could not be saved is told to the user.

#include "invoicing/emissao/ui/frm_emitir_nfe.h"

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace nfeimportacao {

struct ContextoImportacoesNFe {
    std::function<QString()> cnpjEmitente;                  // emitente_cnpj, read at each import
    std::function<bool(QDialog&)> executarDialogo;          // the order pick (modal by default)
    std::function<QString(QWidget* janela)> escolherArquivo; // the open dialog (empty: cancelled)
};

nfeemissao::ImportacoesFormNFe ImportacoesNFe(ContextoImportacoesNFe contexto);

}  // namespace nfeimportacao
