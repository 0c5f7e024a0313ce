/* The VHDL grammar: design files, design units, declarations, names,
   expressions and statements. Conflicts are resolved the yacc way (shift
   before reduce, the earlier rule among reductions) and pinned below. */

%code top {
#include <cstdlib>
#include <cstring>
#include <string>
}

%code requires {
#include <string>

#include "vhdl/sema/semantics.h"

// The syntax error a parse met, kept by the parse itself (a file analysed
// while another is parsed has its own).
struct parse_error_t {
    std::string text;
    bool seen = false;
};
}

%code {
#include "vhdl/syntax/grammar.h"
#include "vhdl/syntax/lexer.h"
#include "vhdl/ir/messages.h"
#include "vhdl/ir/builders.h"
#include "vhdl/ir/tokens.h"

// Legal designs are right-recursive in their statement and association
// lists, so the stacks grow far past the classic 5,000 entries.
#define YYMAXDEPTH 20000000
#define YYINITDEPTH 1000
// An exhausted stack is reported like the classic parser did.
#define YY_(Msgid) (strcmp((Msgid), "memory exhausted") == 0 ? "yacc stack overflow" : (Msgid))

namespace {

int yylex(YYSTYPE *value)
{
    int token = lex_next_token();
    if (token < 0)
        return 0;
    switch (token) {
    case TOK_IDENTIFIER: case TOK_DECIMAL_INTEGER: case TOK_DECIMAL_REAL: case TOK_CHARACTER:
    case TOK_STRING: case TOK_BIT_STRING_B: case TOK_BIT_STRING_O: case TOK_BIT_STRING_X:
    case TOK_OPERATOR_SYMBOL:
        // The token's own text travels with it, so an action never sees the
        // lexeme of a token read ahead.
        value->text = dup_string(lex_lexeme());
        break;
    default:
        value->text = nullptr;
        break;
    }
    return token;
}

// The message waits until the parser has given up: the exit it ends in
// would otherwise leave the token texts on the parser's stack behind (the
// parser frees them as it unwinds, through the destructor below).
void yyerror(parse_error_t *error, const char *text)
{
    error->text = text;
    error->seen = true;
}

void set_binding_maps(vhdl_node_t *binding, vhdl_node_t *generic_map, vhdl_node_t *port_map)
{
    if (binding) {
        set_aspect_generic_map(binding, generic_map);
        set_aspect_port_map(binding, port_map);
    } else {
        node_dispose(generic_map);
        node_dispose(port_map);
    }
}

// Relation and shift tails are built before their left operand is known.
vhdl_node_t *with_left(vhdl_node_t *left, vhdl_node_t *tail)
{
    if (!tail)
        return left;
    set_binary_left(tail, left);
    return tail;
}

vhdl_node_t *use_clauses(vhdl_node_t *list)
{
    for (vhdl_node_t *n = list; n; n = n->link)
        use_clause(n);
    node_dispose(list);
    return nullptr;
}

} // namespace
}

%define api.pure full
%define parse.error simple
%parse-param {parse_error_t *error}

%union {
    vhdl_node_t *node;
    char *text;
    int code;
    group_entry_t *entry;
}

// The values the parser discards when it gives up (those of the constructs
// left unfinished on its stack and the token read ahead) are its own: an
// action that stores a tree elsewhere does so only as its rule reduces, and
// the few actions run inside a rule read the values they see but keep none,
// but for the entity's name of an architecture or a configuration, which the
// unit's start takes (the action then clears it from the stack).
%destructor { std::free($$); } <text>
%destructor { node_dispose($$); } <node>
%destructor {
    while (group_entry_t *e = $$) {
        $$ = e->next;
        std::free(e);
    }
} <entry>

%token T_AMPERSAND 258 "&"
%token T_TICK 259 "'"
%token T_LPAREN 260 "("
%token T_RPAREN 261 ")"
%token T_POWER 262 "**"
%token T_STAR 263 "*"
%token T_PLUS 264 "+"
%token T_COMMA 265 ","
%token T_MINUS 266 "-"
%token T_ASSIGN 267 ":="
%token T_COLON 268 ":"
%token T_SEMICOLON 269 ";"
%token T_LE 270 "<="
%token T_BOX 271 "<>"
%token T_LT 272 "<"
%token T_ARROW 273 "=>"
%token T_EQ 274 "="
%token T_GE 275 ">="
%token T_GT 276 ">"
%token T_BAR 277 "|"
%token T_BANG 278 "!"
%token T_NE 279 "/="
%token T_DOT 280 "."
%token T_SLASH 281 "/"
%token <text> IDENTIFIER 282
%token <text> DECIMAL_INTEGER 283
%token <text> DECIMAL_REAL 284
%token <text> CHARACTER_LITERAL 287
%token <text> STRING_LITERAL 288
%token <text> BIT_STRING_B 289
%token <text> BIT_STRING_O 290
%token <text> BIT_STRING_X 291
%token <text> OPERATOR_SYMBOL 292
%token ABS 293 ACCESS 294 AFTER 295 ALIAS 296 ALL 297 AND 298 ARCHITECTURE 299 ARRAY 300
%token ASSERT 301 ATTRIBUTE 302 BEGIN_ 303 BLOCK 304 BODY 305 BUFFER 306 BUS 307 CASE 308
%token COMPONENT 309 CONFIGURATION 310 CONSTANT 311 DISCONNECT 312 DOWNTO 313 ELSE 314
%token ELSIF 315 END 316 ENTITY 317 EXIT 318 FILE_ 319 FOR 320 FUNCTION 321 GENERATE 322
%token GENERIC 323 GUARDED 324 IF 325 INOUT 326 IN 327 IS 328 LABEL 329 LIBRARY 330
%token LINKAGE 331 LOOP 332 MAP 333 MOD 334 NAND 335 NEW 336 NEXT 337 NOR 338 NOT 339
%token NULL_ 340 OF 341 ON 342 OPEN 343 OR 344 OTHERS 345 OUT 346 PACKAGE 347 PORT 348
%token PROCEDURE 349 PROCESS 350 RANGE 351 RECORD 352 REGISTER 353 REM 354 REPORT 355
%token RETURN 356 SELECT 357 SEVERITY 358 SIGNAL 359 SUBTYPE 360 THEN 361 TO 362
%token TRANSPORT 363 TYPE 364 UNITS 365 UNTIL 366 USE 367 VARIABLE 368 WAIT 369 WHEN 370
%token WHILE 371 WITH 372 XOR 373 POSPONED 374 PURE 375 IMPURE 376 SHARED 377 GROUP 378
%token LITERAL 379 XNOR 380 REJECT 381 INERTIAL 382 UNAFFECTED 383
%token T_LBRACKET 384 "["
%token T_RBRACKET 385 "]"
%token SLL 386 SRL 387 SLA 388 SRA 389 ROL 390 ROR 391

%type <text> identifier designator operator_symbol simple_name opt_simple_name label label_colon
%type <text> opt_label opt_end_label opt_designator alias_designator attribute_designator
%type <text> opt_architecture_name
%type <code> opt_port_mode opt_bus opt_in_mode opt_purity opt_procedure_parameter_class
%type <code> opt_procedure_parameter_mode opt_function_parameter_class opt_function_parameter_mode
%type <code> direction opt_signal_kind signal_kind opt_component_port_mode entity_class
%type <code> opt_subprogram_kind relational_operator shift_operator adding_operator sign
%type <code> multiplying_operator opt_guarded assignment_options
%type <entry> entity_class_entry_list entity_class_entry_tail entity_class_entry

%type <node> library_clause_decl logical_name_list logical_name_tail context_item
%type <node> abstract_literal port_clause generic_clause opt_port_clause opt_generic_clause
%type <node> port_list port_tail port_declaration opt_default_value generic_list generic_tail
%type <node> generic_declaration entity_declarative_part entity_declarative_items
%type <node> entity_declarative_item opt_entity_statement_part entity_statement_part
%type <node> entity_statements entity_statement architecture_declarative_part
%type <node> block_declarative_items block_declarative_item architecture_statement_part
%type <node> configuration_declarative_part configuration_declarative_items
%type <node> configuration_declarative_item block_configuration block_configuration_uses
%type <node> configuration_items block_specification opt_block_index block_index
%type <node> configuration_item component_configuration opt_binding opt_block_configuration
%type <node> package_declarative_part package_declarative_items package_declarative_item
%type <node> package_body_declarative_part package_body_declarative_items
%type <node> package_body_declarative_item subprogram_declaration subprogram_specification
%type <node> opt_procedure_parameters procedure_parameter_tail procedure_parameter
%type <node> opt_function_parameters function_parameter_tail function_parameter
%type <node> subprogram_declarative_items subprogram_declarative_item subprogram_body
%type <node> range_constraint range enumeration_type_definition enumeration_literal_tail
%type <node> enumeration_literal integer_type_definition physical_type_definition
%type <node> secondary_unit_declarations primary_unit_declaration secondary_unit_declaration
%type <node> physical_unit_value opt_abstract_literal array_type_definition
%type <node> unconstrained_array_definition index_subtype_tail index_subtype_definition
%type <node> constrained_array_definition index_constraint_list discrete_range_tail
%type <node> discrete_range record_type_definition element_declarations element_declaration
%type <node> identifier_list identifier_list_tail element_subtype_definition
%type <node> access_type_definition incomplete_type_declaration file_type_definition
%type <node> type_declaration full_type_declaration subtype_decl subtype_ind opt_constraint
%type <node> resolution_function_name dotted_name type_mark constraint constant_declaration
%type <node> signal_declaration variable_declaration shared_variable_declaration
%type <node> file_declaration association_list association_tail association_element
%type <node> actual_part alias_declaration opt_alias_subtype alias_name character_literal
%type <node> signature opt_signature_types signature_type_tail opt_signature_return
%type <node> attribute_declaration component_declaration opt_component_port_clause
%type <node> component_port_list component_port_tail component_port
%type <node> opt_component_generic_clause component_generic_list component_generic_tail
%type <node> component_generic group_template_declaration group_declaration
%type <node> group_constituent_list group_constituent_tail group_constituent attribute_spec
%type <node> entity_specification entity_designator_list entity_designator_tail
%type <node> entity_designator entity_tag configuration_specification instantiation_list
%type <node> binding_indication binding_entity_aspect element_association_tail
%type <node> disconnection_specification

%type <node> guarded_signal_specification name prefix selected_name_ref suffix name_with_list
%type <node> attribute_reference opt_attribute_argument expression and_expression or_expression
%type <node> relation_or_nand_nor xor_expression xnor_expression relation opt_relational_tail
%type <node> shift_expression opt_shift_tail simple_expression adding_terms signed_adding_terms
%type <node> factor_term opt_exponent primary literal numeric_literal aggregate
%type <node> element_association choices choice_tail choice qualified_expression allocator
%type <node> sequence_of_statements sequential_statements sequential_statement wait_statement
%type <node> opt_sensitivity_clause opt_condition_clause opt_timeout_clause sensitivity_clause
%type <node> condition_clause timeout_clause sensitivity_list sensitivity_tail
%type <node> assertion_statement assertion_clause opt_report opt_severity report_statement
%type <node> signal_assignment_statement signal_assignment target waveform waveform_tail
%type <node> waveform_element opt_after variable_assignment_statement variable_assignment
%type <node> procedure_call_stmt procedure_call if_statement elsif_parts opt_else_part
%type <node> case_statement case_alternatives case_alternative loop_statement loop_body
%type <node> opt_iteration_scheme iteration_scheme loop_parameter_specification
%type <node> next_statement opt_when_condition exit_statement return_statement
%type <node> opt_return_expression null_statement concurrent_statement_part
%type <node> concurrent_statements concurrent_statement block_statement opt_guard
%type <node> guard_expression opt_block_generics opt_block_generic_map opt_block_ports
%type <node> opt_block_port_map block_declarative_part process_statement process_body
%type <node> opt_process_sensitivity process_sensitivity process_declarative_part
%type <node> process_declarative_items process_declarative_item concurrent_procedure_call
%type <node> concurrent_procedure_call_body concurrent_assertion concurrent_assertion_body
%type <node> concurrent_signal_assignment conditional_signal_assignment conditional_waveforms
%type <node> selected_signal_assignment selected_waveforms component_instantiation
%type <node> instantiated_unit opt_port_map port_map_aspect opt_generic_map generic_map_aspect
%type <node> generate_statement opt_generate_declarations generate_label generation_scheme
%type <node> generate_parameter_specification condition use_clause_decl selected_name_tail

%expect 6

%start design_file

%%

/* ---- Design file, context clauses and design units ---- */

design_file:
      design_unit design_units
    ;

design_units:
      %empty
    | design_unit design_units
    ;

design_unit:
      context_clause library_unit
    ;

library_unit:
      primary_unit
    | secondary_unit
    ;

primary_unit:
      entity_declaration
    | configuration_declaration
    | package_declaration
    ;

secondary_unit:
      architecture_body
    | package_body
    ;

library_clause_decl:
      LIBRARY logical_name_list ";"             { library_clause($2); $$ = nullptr; }
    ;

logical_name_list:
      identifier logical_name_tail              { $$ = node_append(node_from_name($1), $2); free($1); }
    ;

logical_name_tail:
      %empty                                    { $$ = nullptr; }
    | logical_name_tail "," identifier          { $$ = node_append($1, node_from_name($3)); free($3); }
    ;

context_clause:
      context_items
    ;

context_items:
      %empty
    | context_items context_item                { node_dispose($2); }
    ;

context_item:
      library_clause_decl
    | use_clause_decl
    ;

abstract_literal:
      DECIMAL_INTEGER                           { $$ = literal_node($1, "10", "int"); free($1); }
    | DECIMAL_REAL                              { $$ = literal_node($1, "10", "real"); free($1); }
    ;

entity_declaration:
      ENTITY identifier IS { begin_design_unit($2, KIND_ENTITY, nullptr); }
      opt_generic_clause opt_port_clause entity_declarative_part opt_entity_statement_part
      END opt_entity_word opt_simple_name ";"
        { end_design_unit($2, $11, node_append($7, $8), $5, $6, 0); free($2); free($11); }
    ;

opt_entity_word:
      %empty
    | ENTITY
    ;

opt_port_clause:
      %empty                                    { $$ = nullptr; }
    | port_clause
    ;

opt_generic_clause:
      %empty                                    { $$ = nullptr; }
    | generic_clause
    ;

port_clause:
      PORT "(" port_list ")" ";"                { $$ = $3; }
    ;

generic_clause:
      GENERIC "(" generic_list ")" ";"          { $$ = $3; }
    ;

port_list:
      port_declaration port_tail                { $$ = node_append($1, $2); }
    ;

port_tail:
      %empty                                    { $$ = nullptr; }
    | port_tail ";" port_declaration            { $$ = node_append($1, $3); }
    ;

port_declaration:
      opt_signal_word identifier_list ":" opt_port_mode subtype_ind opt_bus opt_default_value
        { $$ = declare_objects($2, KIND_SIGNAL, $4, $5, $7, $6); }
    ;

opt_signal_word:
      %empty
    | SIGNAL
    ;

opt_port_mode:
      %empty                                    { $$ = MODE_IN; }
    | IN                                        { $$ = MODE_IN; }
    | OUT                                       { $$ = MODE_OUT; }
    | INOUT                                     { $$ = MODE_INOUT; }
    | BUFFER                                    { $$ = MODE_BUFFER; }
    | LINKAGE                                   { $$ = MODE_LINKAGE; }
    ;

opt_bus:
      %empty                                    { $$ = 0; }
    | BUS                                       { $$ = TOK_BUS; }
    ;

opt_default_value:
      %empty                                    { $$ = nullptr; }
    | ":=" expression                           { check_no_unit_names($2); $$ = $2; }
    ;

generic_list:
      generic_declaration generic_tail          { $$ = node_append($1, $2); }
    ;

generic_tail:
      %empty                                    { $$ = nullptr; }
    | generic_tail ";" generic_declaration      { $$ = node_append($1, $3); }
    ;

generic_declaration:
      opt_constant_word identifier_list ":" opt_in_mode subtype_ind opt_default_value
        { $$ = declare_objects($2, KIND_GENERIC, $4, $5, $6, 0); }
    ;

opt_constant_word:
      %empty
    | CONSTANT
    ;

opt_in_mode:
      %empty                                    { $$ = MODE_IN; }
    | IN                                        { $$ = MODE_IN; }
    ;

entity_declarative_part:
      entity_declarative_items
    ;

entity_declarative_items:
      %empty                                    { $$ = nullptr; }
    | entity_declarative_items entity_declarative_item { $$ = node_append($1, $2); }
    ;

entity_declarative_item:
      alias_declaration
    | constant_declaration
    | type_declaration
    | subtype_decl
    | attribute_declaration
    | attribute_spec
    | subprogram_declaration
    | subprogram_body
    | signal_declaration
    | shared_variable_declaration
    | file_declaration
    | disconnection_specification
    | use_clause_decl
    | group_template_declaration
    | group_declaration
    ;

opt_entity_statement_part:
      %empty                                    { $$ = nullptr; }
    | BEGIN_ entity_statement_part              { $$ = $2; }
    ;

entity_statement_part:
      entity_statements
    ;

entity_statements:
      %empty                                    { $$ = nullptr; }
    | entity_statements entity_statement        { check_passive($2); $$ = node_append($1, $2); }
    ;

entity_statement:
      concurrent_assertion
    | concurrent_procedure_call
    | process_statement
    ;

architecture_body:
      ARCHITECTURE identifier OF name IS { begin_design_unit($2, KIND_ARCHITECTURE, $4); $4 = nullptr; }
      architecture_declarative_part BEGIN_ { end_architecture_declarations(); }
      architecture_statement_part END opt_architecture_word opt_simple_name ";"
        { end_design_unit($2, $13, $7, $10, nullptr, 1); free($2); free($13); }
    ;

opt_architecture_word:
      %empty
    | ARCHITECTURE
    ;

architecture_declarative_part:
      block_declarative_items
    ;

block_declarative_items:
      %empty                                    { $$ = nullptr; }
    | block_declarative_items block_declarative_item { $$ = node_append($1, $2); }
    ;

block_declarative_item:
      constant_declaration
    | signal_declaration
    | shared_variable_declaration
    | type_declaration
    | subtype_decl
    | attribute_declaration
    | component_declaration
    | alias_declaration
    | attribute_spec
    | configuration_specification
    | subprogram_declaration
    | subprogram_body
    | file_declaration
    | disconnection_specification
    | use_clause_decl
    | group_template_declaration
    | group_declaration
    ;

architecture_statement_part:
      concurrent_statements
    ;

configuration_declaration:
      CONFIGURATION identifier OF name IS { begin_design_unit($2, KIND_CONFIGURATION, $4); $4 = nullptr; }
      configuration_declarative_part block_configuration END opt_configuration_word opt_simple_name ";"
        { node_dispose($7); end_design_unit($2, $11, $8, nullptr, nullptr, 0); free($2); free($11); }
    ;

opt_configuration_word:
      %empty
    | CONFIGURATION
    ;

configuration_declarative_part:
      configuration_declarative_items
    ;

configuration_declarative_items:
      %empty                                    { $$ = nullptr; }
    | configuration_declarative_items configuration_declarative_item { $$ = node_append($1, $2); }
    ;

configuration_declarative_item:
      use_clause_decl                           { node_dispose($1); $$ = nullptr; }
    | attribute_spec                            { node_dispose($1); $$ = nullptr; }
    | group_declaration                         { node_dispose($1); $$ = nullptr; }
    ;

block_configuration:
      FOR block_specification block_configuration_uses configuration_items END FOR ";"
        { node_dispose($3); $$ = new_configuration_specification(nullptr, $2, nullptr, $4); }
    ;

block_configuration_uses:
      %empty                                    { $$ = nullptr; }
    | use_clause_decl block_configuration_uses  { $$ = node_append($1, $2); }
    ;

configuration_items:
      %empty                                    { $$ = nullptr; }
    | configuration_items configuration_item    { $$ = node_append($1, $2); }
    ;

block_specification:
      label opt_block_index                     { $$ = begin_block_configuration($1, $2); free($1); }
    ;

opt_block_index:
      %empty                                    { $$ = nullptr; }
    | "(" block_index ")"                       { $$ = $2; }
    ;

block_index:
      simple_expression direction simple_expression { $$ = node_new_range($1, $2, $3); }
    | name range_constraint                     { $$ = range_with_type_mark($1, $2, 0); node_dispose($1); }
    | expression                                { $$ = discrete_range_of($1); }
    ;

configuration_item:
      block_configuration
    | component_configuration
    ;

component_configuration:
      FOR instantiation_list ":" name { push_component_region($4); }
      opt_binding opt_block_configuration END FOR ";"
        { pop_bound_entity_region($6); $$ = new_configuration_specification($2, $4, $6, $7); }
    ;

opt_binding:
      %empty                                    { $$ = nullptr; }
    | binding_indication ";"                    { push_bound_entity_region($1); $$ = $1; }
    ;

opt_block_configuration:
      %empty                                    { $$ = nullptr; }
    | block_configuration
    ;

package_declaration:
      PACKAGE identifier IS { begin_design_unit($2, KIND_PACKAGE, nullptr); }
      package_declarative_part END opt_package_word opt_simple_name ";"
        { end_design_unit($2, $8, $5, nullptr, nullptr, 0); free($2); free($8); }
    ;

opt_package_word:
      %empty
    | PACKAGE
    ;

package_declarative_part:
      package_declarative_items
    ;

package_declarative_items:
      %empty                                    { $$ = nullptr; }
    | package_declarative_items package_declarative_item { $$ = node_append($1, $2); }
    ;

package_declarative_item:
      type_declaration
    | subtype_decl
    | attribute_declaration
    | constant_declaration
    | alias_declaration
    | subprogram_declaration
    | component_declaration
    | attribute_spec
    | signal_declaration
    | shared_variable_declaration
    | file_declaration
    | disconnection_specification
    | use_clause_decl
    | group_template_declaration
    | group_declaration
    ;

package_body:
      PACKAGE BODY identifier IS { begin_package_body($3); }
      package_body_declarative_part END opt_package_body_words opt_simple_name ";"
        { end_design_unit($3, $9, $6, nullptr, nullptr, 0); free($3); free($9); }
    ;

opt_package_body_words:
      %empty
    | PACKAGE BODY
    ;

package_body_declarative_part:
      package_body_declarative_items
    ;

package_body_declarative_items:
      %empty                                    { $$ = nullptr; }
    | package_body_declarative_items package_body_declarative_item { $$ = node_append($1, $2); }
    ;

package_body_declarative_item:
      subprogram_declaration
    | subprogram_body
    | type_declaration
    | subtype_decl
    | constant_declaration
    | shared_variable_declaration
    | file_declaration
    | alias_declaration
    | use_clause_decl
    | group_template_declaration
    | group_declaration
    ;

/* ---- Subprograms ---- */

subprogram_declaration:
      subprogram_specification ";"              { scope_pop(); $$ = $1; }
    ;

subprogram_specification:
      PROCEDURE identifier opt_procedure_parameters
        { $$ = define_routine($2, $3, nullptr, 0, 0); free($2); }
    | opt_purity FUNCTION designator opt_function_parameters RETURN type_mark
        { $$ = define_routine($3, $4, $6, 1, $1); free($3); }
    ;

opt_purity:
      %empty                                    { $$ = 0; }
    | PURE                                      { $$ = TOK_PURE; }
    | IMPURE                                    { $$ = TOK_IMPURE; }
    ;

designator:
      identifier
    | operator_symbol
    ;

operator_symbol:
      OPERATOR_SYMBOL                           { $$ = $1; }
    ;

opt_procedure_parameters:
      %empty                                    { $$ = nullptr; }
    | "(" procedure_parameter procedure_parameter_tail ")" { $$ = node_append($2, $3); }
    ;

procedure_parameter_tail:
      %empty                                    { $$ = nullptr; }
    | procedure_parameter_tail ";" procedure_parameter { $$ = node_append($1, $3); }
    ;

procedure_parameter:
      opt_procedure_parameter_class identifier_list ":" opt_procedure_parameter_mode type_mark
      opt_constraint opt_signal_kind opt_default_value
        { $$ = node_new_interface($2, $1, $4, $5, $6, $8, $7); }
    ;

opt_procedure_parameter_class:
      %empty                                    { $$ = KIND_UNDEFINED; }
    | VARIABLE                                  { $$ = KIND_VARIABLE; }
    | CONSTANT                                  { $$ = KIND_CONSTANT_PARAMETER; }
    | SIGNAL                                    { $$ = KIND_SIGNAL_PARAMETER; }
    ;

opt_procedure_parameter_mode:
      %empty                                    { $$ = KIND_UNDEFINED; }
    | IN                                        { $$ = MODE_IN; }
    | OUT                                       { $$ = MODE_OUT; }
    | INOUT                                     { $$ = MODE_INOUT; }
    ;

opt_function_parameters:
      %empty                                    { $$ = nullptr; }
    | "(" function_parameter function_parameter_tail ")" { $$ = node_append($2, $3); }
    ;

function_parameter_tail:
      %empty                                    { $$ = nullptr; }
    | function_parameter_tail ";" function_parameter { $$ = node_append($1, $3); }
    ;

function_parameter:
      opt_function_parameter_class identifier_list ":" opt_function_parameter_mode type_mark
      opt_constraint opt_signal_kind opt_default_value
        { $$ = node_new_interface($2, $1, $4, $5, $6, $8, $7); }
    ;

opt_function_parameter_class:
      %empty                                    { $$ = KIND_UNDEFINED; }
    | CONSTANT                                  { $$ = KIND_CONSTANT_PARAMETER; }
    | SIGNAL                                    { $$ = KIND_SIGNAL_PARAMETER; }
    ;

opt_function_parameter_mode:
      %empty                                    { $$ = KIND_UNDEFINED; }
    | IN                                        { $$ = MODE_IN; }
    ;

subprogram_declarative_items:
      %empty                                    { $$ = nullptr; }
    | subprogram_declarative_items subprogram_declarative_item { $$ = node_append($1, $2); }
    ;

subprogram_declarative_item:
      constant_declaration
    | variable_declaration
    | alias_declaration
    | type_declaration
    | subtype_decl
    | attribute_declaration
    | attribute_spec
    | subprogram_declaration
    | subprogram_body
    | file_declaration
    | use_clause_decl
    | group_template_declaration
    | group_declaration
    ;

subprogram_body:
      subprogram_specification IS subprogram_declarative_items BEGIN_ sequence_of_statements
      END opt_subprogram_kind opt_designator ";"
        { $$ = end_routine_body($1, $8, $3, $5, $7); free($8); }
    ;

opt_subprogram_kind:
      %empty                                    { $$ = 0; }
    | PROCEDURE                                 { $$ = TOK_PROCEDURE; }
    | FUNCTION                                  { $$ = TOK_FUNCTION; }
    ;

opt_designator:
      %empty                                    { $$ = nullptr; }
    | designator
    ;

/* ---- Types, subtypes, objects and other declarations ---- */

range_constraint:
      RANGE range                               { $$ = $2; }
    ;

range:
      attribute_reference
    | simple_expression direction simple_expression { $$ = node_new_range($1, $2, $3); }
    ;

direction:
      TO                                        { $$ = TOK_TO; }
    | DOWNTO                                    { $$ = TOK_DOWNTO; }
    ;

enumeration_type_definition:
      "(" enumeration_literal enumeration_literal_tail ")" { $$ = node_append($2, $3); }
    ;

enumeration_literal_tail:
      %empty                                    { $$ = nullptr; }
    | enumeration_literal_tail "," enumeration_literal { $$ = node_append($1, $3); }
    ;

enumeration_literal:
      IDENTIFIER                                { $$ = node_from_name($1); free($1); }
    | character_literal
    ;

integer_type_definition:
      range_constraint
    ;

physical_type_definition:
      range_constraint UNITS primary_unit_declaration secondary_unit_declarations END UNITS
        { $$ = node_append(node_append($1, $3), $4); }
    ;

secondary_unit_declarations:
      %empty                                    { $$ = nullptr; }
    | secondary_unit_declarations secondary_unit_declaration { $$ = node_append($1, $2); }
    ;

primary_unit_declaration:
      identifier ";"                            { $$ = node_new_binary(node_from_name($1), TOK_EQ, nullptr); free($1); }
    ;

secondary_unit_declaration:
      identifier "=" physical_unit_value ";"    { $$ = node_new_binary(node_from_name($1), TOK_EQ, $3); free($1); }
    ;

physical_unit_value:
      opt_abstract_literal name                 { $$ = node_new_binary($1, TOK_STAR, $2); }
    ;

opt_abstract_literal:
      %empty                                    { $$ = nullptr; }
    | abstract_literal
    ;

array_type_definition:
      unconstrained_array_definition
    | constrained_array_definition
    ;

unconstrained_array_definition:
      ARRAY "(" index_subtype_definition index_subtype_tail ")" OF subtype_ind
        { $$ = node_new_binary(node_append($3, $4), KIND_ARRAY, $7); }
    ;

index_subtype_tail:
      %empty                                    { $$ = nullptr; }
    | index_subtype_tail "," index_subtype_definition { $$ = node_append($1, $3); }
    ;

index_subtype_definition:
      name RANGE "<>"
        { $$ = node_new_unary(KIND_INDEX, range_with_type_mark($1, type_mark_range($1), 1)); node_dispose($1); }
    ;

constrained_array_definition:
      ARRAY index_constraint_list OF subtype_ind { $$ = node_new_binary($2, KIND_ARRAY, $4); }
    ;

index_constraint_list:
      "(" discrete_range discrete_range_tail ")" { $$ = node_append(node_new_unary(KIND_INDEX, $2), $3); }
    ;

discrete_range_tail:
      %empty                                    { $$ = nullptr; }
    | discrete_range_tail "," discrete_range    { $$ = node_append($1, node_new_unary(KIND_INDEX, $3)); }
    ;

/* A type mark written as a discrete range (bit_vector(idx_t)) and an
   expression range (bit_vector(work.p.n-1 downto 0)) both begin with a
   name; the name is read as an expression and a type mark is recognised
   by discrete_range_of (which also passes an attribute range through). */
discrete_range:
      simple_expression direction simple_expression { $$ = node_new_range($1, $2, $3); }
    | name range_constraint                     { $$ = range_with_type_mark($1, $2, 0); node_dispose($1); }
    | simple_expression                         { $$ = discrete_range_of($1); }
    ;

record_type_definition:
      RECORD element_declaration element_declarations END RECORD { $$ = node_append($2, $3); }
    ;

element_declarations:
      %empty                                    { $$ = nullptr; }
    | element_declarations element_declaration  { $$ = node_append($1, $2); }
    ;

element_declaration:
      identifier_list ":" element_subtype_definition ";" { $$ = node_new_binary($1, KIND_ARRAY, $3); }
    ;

identifier_list:
      identifier identifier_list_tail           { $$ = node_append(node_new_undefined($1), $2); free($1); }
    ;

identifier_list_tail:
      %empty                                    { $$ = nullptr; }
    | "," identifier identifier_list_tail       { $$ = node_append(node_new_undefined($2), $3); free($2); }
    ;

element_subtype_definition:
      subtype_ind
    ;

access_type_definition:
      ACCESS subtype_ind                        { $$ = $2; }
    ;

incomplete_type_declaration:
      TYPE IDENTIFIER ";"                       { free($2); $$ = nullptr; }
    ;

file_type_definition:
      FILE_ OF type_mark                        { node_dispose($3); $$ = nullptr; }
    ;

type_declaration:
      full_type_declaration
    | incomplete_type_declaration
    ;

full_type_declaration:
      TYPE identifier IS enumeration_type_definition ";"
        { $$ = declare_type($2, $4, CLASS_ENUMERATED, nullptr); free($2); }
    | TYPE identifier IS integer_type_definition ";"
        { $$ = declare_type($2, $4, CLASS_INTEGER, nullptr); free($2); }
    | TYPE identifier IS physical_type_definition opt_simple_name ";"
        { $$ = declare_type($2, $4, CLASS_PHYSICAL, $5); free($2); free($5); }
    | TYPE identifier IS array_type_definition ";"
        { $$ = declare_type($2, $4, CLASS_ARRAY, nullptr); free($2); }
    | TYPE identifier IS record_type_definition opt_simple_name ";"
        { $$ = declare_type($2, $4, CLASS_RECORD, $5); free($2); free($5); }
    | TYPE identifier IS access_type_definition ";"
        { vhdl_error(517, lex_position()); node_dispose($4); free($2); $$ = nullptr; }
    | TYPE identifier IS file_type_definition ";"
        { vhdl_error(518, lex_position()); free($2); $$ = nullptr; }
    ;

identifier:
      IDENTIFIER                                { $$ = $1; }
    ;

subtype_decl:
      SUBTYPE identifier IS subtype_ind ";"     { $$ = subtype_declaration($2, $4); free($2); }
    ;

subtype_ind:
      resolution_function_name type_mark opt_constraint { $$ = subtype_indication($1, $2, $3); }
    | type_mark opt_constraint                  { $$ = subtype_indication(nullptr, $1, $2); }
    ;

opt_constraint:
      %empty                                    { $$ = nullptr; }
    | constraint
    ;

resolution_function_name:
      dotted_name
    ;

dotted_name:
      simple_name                               { $$ = node_from_name($1); free($1); }
    | dotted_name "." simple_name
        { $$ = selected_name(node_new_binary($1, KIND_SELECTED_NAME, node_from_name($3))); free($3); }
    ;

type_mark:
      dotted_name
    ;

constraint:
      range_constraint
    | index_constraint_list
    ;

constant_declaration:
      CONSTANT identifier_list ":" subtype_ind opt_default_value ";"
        { $$ = declare_objects($2, KIND_CONSTANT, 0, $4, $5, 0); }
    ;

signal_declaration:
      SIGNAL identifier_list ":" subtype_ind opt_signal_kind opt_default_value ";"
        { $$ = declare_objects($2, KIND_SIGNAL, 0, $4, $6, $5); }
    ;

opt_signal_kind:
      %empty                                    { $$ = 0; }
    | signal_kind
    ;

signal_kind:
      REGISTER                                  { $$ = TOK_REGISTER; }
    | BUS                                       { $$ = TOK_BUS; }
    ;

variable_declaration:
      VARIABLE identifier_list ":" subtype_ind opt_default_value ";"
        { $$ = declare_objects($2, KIND_VARIABLE, 0, $4, $5, 0); }
    ;

shared_variable_declaration:
      SHARED VARIABLE identifier_list ":" subtype_ind opt_default_value ";"
        { vhdl_error(527, lex_position()); node_dispose($3); node_dispose($5); node_dispose($6); $$ = nullptr; }
    ;

file_declaration:
      FILE_ identifier_list ":" subtype_ind opt_file_open_information ";"
        { vhdl_error(519, lex_position()); node_dispose($2); node_dispose($4); $$ = nullptr; }
    ;

opt_file_open_information:
      %empty
    | opt_file_open_kind IS STRING_LITERAL      { free($3); }
    ;

opt_file_open_kind:
      %empty
    | OPEN expression                           { node_dispose($2); }
    ;

association_list:
      association_element association_tail      { $$ = node_append($1, $2); }
    ;

association_tail:
      %empty                                    { $$ = nullptr; }
    | "," association_element association_tail  { $$ = node_append($2, $3); }
    ;

association_element:
      name "=>" actual_part                     { $$ = node_new_binary($1, TOK_ARROW, $3); }
    | actual_part
    ;

actual_part:
      OPEN                                      { $$ = node_new_at(KIND_OPEN, nullptr); }
    | expression                                { check_no_unit_names($1); $$ = $1; }
    ;

alias_declaration:
      ALIAS alias_designator opt_alias_subtype IS alias_name ";"
        { $$ = declare_alias($2, $3, $5); free($2); }
    ;

alias_designator:
      identifier                                { $$ = $1; }
    | operator_symbol                           { $$ = $1; }
    | CHARACTER_LITERAL                         { $$ = $1; }
    ;

opt_alias_subtype:
      %empty                                    { $$ = nullptr; }
    | ":" subtype_ind                           { $$ = $2; }
    ;

alias_name:
      name                                      { $$ = resolve_signature($1, nullptr, 1); }
    | character_literal                         { $$ = resolve_signature($1, nullptr, 1); }
    | name signature                            { $$ = resolve_signature($1, $2, 1); }
    | character_literal signature               { $$ = resolve_signature($1, $2, 1); }
    ;

character_literal:
      CHARACTER_LITERAL                         { $$ = node_from_name($1); free($1); }
    ;

signature:
      "[" opt_signature_types opt_signature_return "]" { $$ = node_new_binary($2, TOK_ARROW, $3); }
    ;

opt_signature_types:
      %empty                                    { $$ = nullptr; }
    | type_mark signature_type_tail             { $$ = node_append($1, $2); }
    ;

signature_type_tail:
      %empty                                    { $$ = nullptr; }
    | "," type_mark signature_type_tail         { $$ = node_append($2, $3); }
    ;

opt_signature_return:
      %empty                                    { $$ = nullptr; }
    | RETURN type_mark                          { $$ = $2; }
    ;

attribute_declaration:
      ATTRIBUTE identifier ":" type_mark ";"
        { declare_user_attribute($2, $4); node_dispose($4); free($2); $$ = nullptr; }
    ;

component_declaration:
      COMPONENT identifier { begin_component($2); }
      opt_is opt_component_generic_clause opt_component_port_clause END COMPONENT opt_simple_name ";"
        { end_component($2, $5, $6, $9); free($2); free($9); $$ = nullptr; }
    ;

opt_is:
      %empty
    | IS
    ;

opt_component_port_clause:
      %empty                                    { $$ = nullptr; }
    | PORT "(" component_port_list ")" ";"      { $$ = $3; }
    ;

component_port_list:
      component_port component_port_tail        { $$ = node_append($1, $2); }
    ;

component_port_tail:
      %empty                                    { $$ = nullptr; }
    | component_port_tail ";" component_port    { $$ = node_append($1, $3); }
    ;

component_port:
      opt_signal_word identifier_list ":" opt_component_port_mode subtype_ind opt_default_value
        { $$ = declare_objects($2, KIND_SIGNAL, $4, $5, $6, 0); }
    ;

opt_component_port_mode:
      %empty                                    { $$ = MODE_IN; }
    | IN                                        { $$ = MODE_IN; }
    | OUT                                       { $$ = MODE_OUT; }
    | INOUT                                     { $$ = MODE_INOUT; }
    | BUFFER                                    { $$ = MODE_BUFFER; }
    | LINKAGE                                   { $$ = MODE_LINKAGE; }
    ;

opt_component_generic_clause:
      %empty                                    { $$ = nullptr; }
    | GENERIC "(" component_generic_list ")" ";" { $$ = $3; }
    ;

component_generic_list:
      component_generic component_generic_tail  { $$ = node_append($1, $2); }
    ;

component_generic_tail:
      %empty                                    { $$ = nullptr; }
    | component_generic_tail ";" component_generic { $$ = node_append($1, $3); }
    ;

component_generic:
      opt_constant_word identifier_list ":" opt_in_mode subtype_ind opt_default_value
        { $$ = declare_objects($2, KIND_GENERIC, $4, $5, $6, 0); }
    ;

group_template_declaration:
      GROUP identifier IS "(" entity_class_entry_list ")" ";"
        { declare_group_template($2, $5); free($2); $$ = nullptr; }
    ;

entity_class_entry_list:
      entity_class_entry entity_class_entry_tail { $1->next = $2; $$ = $1; }
    ;

entity_class_entry_tail:
      %empty                                    { $$ = nullptr; }
    | "," entity_class_entry entity_class_entry_tail { $2->next = $3; $$ = $2; }
    ;

entity_class_entry:
      entity_class                              { $$ = group_entry_new($1, 0); }
    | entity_class "<>"                         { $$ = group_entry_new($1, 1); }
    ;

group_declaration:
      GROUP identifier ":" identifier "(" group_constituent_list ")" ";"
        { declare_group($2, node_from_name($4), $6); free($2); free($4); $$ = nullptr; }
    ;

group_constituent_list:
      group_constituent group_constituent_tail  { $$ = node_append($1, $2); }
    ;

group_constituent_tail:
      %empty                                    { $$ = nullptr; }
    | "," group_constituent group_constituent_tail { $$ = node_append($2, $3); }
    ;

group_constituent:
      name                                      { $$ = $1; }
    | character_literal                         { $$ = $1; }
    ;

attribute_spec:
      ATTRIBUTE attribute_designator OF entity_specification IS expression ";"
        {
            check_no_unit_names($6);
            attribute_specification($2, $4, $6);
            node_dispose($4);
            node_dispose($6);
            free($2);
            $$ = nullptr;
        }
    ;

entity_specification:
      entity_designator_list ":" entity_class   { $$ = entity_name_list($1, $3); }
    ;

entity_class:
      ENTITY                                    { $$ = KIND_ENTITY; }
    | ARCHITECTURE                              { $$ = KIND_ARCHITECTURE; }
    | PACKAGE                                   { $$ = KIND_PACKAGE; }
    | FUNCTION                                  { $$ = KIND_SUBPROGRAM; }
    | PROCEDURE                                 { $$ = KIND_SUBPROGRAM; }
    | SUBTYPE                                   { $$ = KIND_SUBTYPE; }
    | CONSTANT                                  { $$ = KIND_CONSTANT; }
    | VARIABLE                                  { $$ = KIND_VARIABLE; }
    | SIGNAL                                    { $$ = KIND_SIGNAL; }
    | LABEL                                     { $$ = KIND_LABEL; }
    | TYPE                                      { $$ = KIND_TYPE; }
    | CONFIGURATION                             { $$ = KIND_CONFIGURATION; }
    | COMPONENT                                 { $$ = KIND_COMPONENT; }
    | GROUP                                     { $$ = KIND_GROUP; }
    | LITERAL                                   { $$ = KIND_ENUMERATION_LITERAL; }
    | FILE_                                     { $$ = TOK_FILE; }
    | UNITS                                     { $$ = CLASS_PHYSICAL; }
    ;

entity_designator_list:
      entity_designator entity_designator_tail  { $$ = node_append($1, $2); }
    | OTHERS                                    { $$ = node_new_at(KIND_OTHERS_CHOICE, nullptr); }
    | ALL                                       { $$ = node_new_at(KIND_ALL_SUFFIX, nullptr); }
    ;

entity_designator_tail:
      %empty                                    { $$ = nullptr; }
    | entity_designator_tail "," entity_designator { $$ = node_append($1, $3); }
    ;

entity_designator:
      entity_tag                                { $$ = resolve_signature($1, nullptr, 0); }
    | entity_tag signature                      { $$ = resolve_signature($1, $2, 0); }
    ;

entity_tag:
      simple_name                               { $$ = node_from_name($1); free($1); }
    | operator_symbol                           { $$ = node_from_name($1); free($1); }
    | character_literal                         { $$ = $1; }
    ;

configuration_specification:
      FOR instantiation_list ":" name { push_component_region($4); } binding_indication ";"
        { $$ = new_configuration_specification($2, $4, $6, nullptr); }
    ;

instantiation_list:
      identifier_list
    | OTHERS                                    { $$ = node_new_at(KIND_OTHERS_CHOICE, nullptr); }
    | ALL                                       { $$ = node_new_at(KIND_ALL_SUFFIX, nullptr); }
    ;

binding_indication:
      USE binding_entity_aspect opt_generic_map opt_port_map
        { set_binding_maps($2, $3, $4); $$ = $2; }
    ;

binding_entity_aspect:
      ENTITY name opt_architecture_name         { $$ = entity_aspect($2, $3, KIND_ENTITY); free($3); }
    | CONFIGURATION IDENTIFIER
        { $$ = entity_aspect(node_from_name($2), nullptr, KIND_CONFIGURATION); free($2); }
    | CONFIGURATION selected_name_ref           { $$ = entity_aspect($2, nullptr, KIND_CONFIGURATION); }
    | OPEN                                      { $$ = nullptr; }
    ;

opt_architecture_name:
      %empty                                    { $$ = nullptr; }
    | "(" simple_name ")"                       { $$ = $2; }
    ;

element_association_tail:
      %empty                                    { $$ = nullptr; }
    | element_association_tail "," element_association { $$ = node_append($1, $3); }
    ;

disconnection_specification:
      DISCONNECT guarded_signal_specification AFTER expression ";"
        { node_dispose($2); node_dispose($4); $$ = nullptr; }
    ;

/* ---- Names, expressions and literals ---- */

guarded_signal_specification:
      sensitivity_list ":" type_mark            { node_dispose($3); $$ = $1; }
    ;

name:
      simple_name                               { $$ = node_from_name($1); free($1); }
    | name_with_list
    | selected_name_ref
    | operator_symbol                           { $$ = node_new_operator_name($1); free($1); }
    | attribute_reference
    ;

prefix:
      name
    ;

simple_name:
      IDENTIFIER                                { $$ = $1; }
    ;

opt_simple_name:
      %empty                                    { $$ = nullptr; }
    | simple_name
    ;

selected_name_ref:
      prefix "." suffix                         { $$ = selected_name(node_new_binary($1, KIND_SELECTED_NAME, $3)); }
    ;

suffix:
      simple_name                               { $$ = node_from_name($1); free($1); }
    | character_literal                         { $$ = $1; }
    | operator_symbol                           { $$ = node_new_operator_name($1); free($1); }
    | ALL                                       { $$ = node_new_at(KIND_ALL_SUFFIX, nullptr); }
    ;

name_with_list:
      name aggregate                            { $$ = name_with_arguments($1, $2); }
    ;

attribute_reference:
      name "'" attribute_designator opt_attribute_argument
        { $$ = attribute_name(resolve_signature($1, nullptr, 0), $3, $4); free($3); }
    | name signature "'" attribute_designator opt_attribute_argument
        { $$ = attribute_name(resolve_signature($1, $2, 0), $4, $5); free($4); }
    ;

opt_attribute_argument:
      %empty                                    { $$ = nullptr; }
    | aggregate                                 { $$ = $1; }
    ;

attribute_designator:
      simple_name
    | RANGE                                     { $$ = dup_string("range"); }
    ;

expression:
      and_expression
    | or_expression
    | relation_or_nand_nor
    | xor_expression
    | xnor_expression
    ;

and_expression:
      relation AND relation                     { $$ = node_new_binary($1, KIND_AND, $3); }
    | and_expression AND relation               { $$ = node_new_binary($1, KIND_AND, $3); }
    ;

or_expression:
      relation OR relation                      { $$ = node_new_binary($1, KIND_OR, $3); }
    | or_expression OR relation                 { $$ = node_new_binary($1, KIND_OR, $3); }
    ;

relation_or_nand_nor:
      relation
    | relation NAND relation                    { $$ = node_new_binary($1, KIND_NAND, $3); }
    | relation NOR relation                     { $$ = node_new_binary($1, KIND_NOR, $3); }
    ;

xor_expression:
      relation XOR relation                     { $$ = node_new_binary($1, KIND_XOR, $3); }
    | xor_expression XOR relation               { $$ = node_new_binary($1, KIND_XOR, $3); }
    ;

xnor_expression:
      relation XNOR relation                    { $$ = node_new_binary($1, KIND_XNOR, $3); }
    | xnor_expression XNOR relation             { $$ = node_new_binary($1, KIND_XNOR, $3); }
    ;

relation:
      shift_expression opt_relational_tail      { $$ = with_left($1, $2); }
    ;

opt_relational_tail:
      %empty                                    { $$ = nullptr; }
    | relational_operator shift_expression      { $$ = node_new_binary(nullptr, $1, $2); }
    ;

shift_expression:
      simple_expression opt_shift_tail          { $$ = with_left($1, $2); }
    ;

opt_shift_tail:
      %empty                                    { $$ = nullptr; }
    | shift_operator simple_expression          { $$ = node_new_binary(nullptr, $1, $2); }
    ;

simple_expression:
      signed_adding_terms
    ;

adding_terms:
      factor_term
    | adding_terms multiplying_operator factor_term { $$ = node_new_binary($1, $2, $3); }
    ;

signed_adding_terms:
      adding_terms
    | sign adding_terms                         { $$ = node_new_unary($1, $2); }
    | signed_adding_terms adding_operator adding_terms { $$ = node_new_binary($1, $2, $3); }
    ;

factor_term:
      primary opt_exponent                      { $$ = $2 ? node_new_binary($1, TOK_POWER, $2) : $1; }
    | ABS primary                               { $$ = node_new_unary(KIND_ABS, $2); }
    | NOT primary                               { $$ = node_new_unary(KIND_NOT, $2); }
    ;

opt_exponent:
      %empty                                    { $$ = nullptr; }
    | "**" primary                              { $$ = $2; }
    ;

primary:
      literal
    | qualified_expression
    | name
    | aggregate                                 { $$ = aggregate_elements($1, 0); }
    | allocator
    ;

relational_operator:
      "="                                       { $$ = TOK_EQ; }
    | "/="                                      { $$ = TOK_NE; }
    | "<"                                       { $$ = TOK_LT; }
    | "<="                                      { $$ = TOK_LE; }
    | ">"                                       { $$ = TOK_GT; }
    | ">="                                      { $$ = TOK_GE; }
    ;

shift_operator:
      SLL                                       { $$ = TOK_SLL; }
    | SRL                                       { $$ = TOK_SRL; }
    | SLA                                       { $$ = TOK_SLA; }
    | SRA                                       { $$ = TOK_SRA; }
    | ROL                                       { $$ = TOK_ROL; }
    | ROR                                       { $$ = TOK_ROR; }
    ;

adding_operator:
      "+"                                       { $$ = TOK_PLUS; }
    | "-"                                       { $$ = TOK_MINUS; }
    | "&"                                       { $$ = TOK_AMPERSAND; }
    ;

sign:
      "+"                                       { $$ = KIND_UPLUS; }
    | "-"                                       { $$ = KIND_UMINUS; }
    ;

multiplying_operator:
      "*"                                       { $$ = TOK_STAR; }
    | "/"                                       { $$ = TOK_SLASH; }
    | MOD                                       { $$ = KIND_MOD; }
    | REM                                       { $$ = KIND_REM; }
    ;

literal:
      numeric_literal
    | character_literal
    | STRING_LITERAL                            { $$ = literal_node($1, "string", "string"); free($1); }
    | BIT_STRING_B                              { $$ = literal_node($1, "2", "bit_vector"); free($1); }
    | BIT_STRING_O                              { $$ = literal_node($1, "8", "bit_vector"); free($1); }
    | BIT_STRING_X                              { $$ = literal_node($1, "16", "bit_vector"); free($1); }
    | NULL_                                     { $$ = node_new_at(KIND_TRISTATE, nullptr); }
    ;

numeric_literal:
      abstract_literal
    | abstract_literal name                     { $$ = physical_literal($1, $2); }
    ;

aggregate:
      "(" element_association element_association_tail ")" { $$ = new_aggregate($2, $3); }
    ;

element_association:
      expression
    | choice choice_tail "=>" expression        { $$ = node_new_binary(node_append($1, $2), TOK_ARROW, $4); }
    | simple_expression direction simple_expression { $$ = node_new_range($1, $2, $3); }
    | name range_constraint                     { $$ = range_with_type_mark($1, $2, 0); node_dispose($1); }
    ;

choices:
      choice choice_tail                        { $$ = node_append($1, $2); check_no_unit_names($$); }
    ;

choice_tail:
      %empty                                    { $$ = nullptr; }
    | choice_tail "|" choice                    { $$ = node_append($1, $3); }
    | choice_tail "!" choice                    { $$ = node_append($1, $3); }
    ;

choice:
      simple_expression
    | simple_expression direction simple_expression { $$ = node_new_range($1, $2, $3); }
    | name range_constraint                     { $$ = range_with_type_mark($1, $2, 0); node_dispose($1); }
    | OTHERS                                    { $$ = node_new_at(KIND_OTHERS_CHOICE, nullptr); }
    ;

qualified_expression:
      name "'" aggregate
        { $$ = node_new_binary($1, KIND_QUALIFIED_EXPRESSION, aggregate_elements($3, 0)); }
    ;

allocator:
      NEW qualified_expression                  { vhdl_error(520, $2); $$ = $2; }
    | NEW name                                  { vhdl_error(520, $2); $$ = $2; }
    ;

/* ---- Sequential statements ---- */

sequence_of_statements:
      sequential_statements
    ;

sequential_statements:
      %empty                                    { $$ = nullptr; }
    | sequential_statement sequential_statements { $$ = node_append($1, $2); }
    ;

sequential_statement:
      assertion_statement
    | report_statement
    | signal_assignment_statement
    | variable_assignment_statement
    | if_statement
    | case_statement
    | loop_statement
    | next_statement
    | exit_statement
    | return_statement
    | null_statement
    | procedure_call_stmt
    | wait_statement
    ;

wait_statement:
      opt_label WAIT opt_sensitivity_clause opt_condition_clause opt_timeout_clause ";"
        { free($1); $$ = new_wait_statement($3, $4); }
    ;

opt_label:
      %empty                                    { $$ = nullptr; }
    | label_colon                               { $$ = $1; }
    ;

opt_sensitivity_clause:
      %empty                                    { $$ = nullptr; }
    | sensitivity_clause
    ;

opt_condition_clause:
      %empty                                    { $$ = nullptr; }
    | condition_clause
    ;

opt_timeout_clause:
      %empty                                    { $$ = nullptr; }
    | timeout_clause                            { node_dispose($1); $$ = nullptr; }
    ;

sensitivity_clause:
      ON sensitivity_list                       { $$ = $2; }
    ;

condition_clause:
      UNTIL expression                          { check_no_unit_names($2); $$ = $2; }
    ;

timeout_clause:
      FOR expression                            { check_no_unit_names($2); $$ = $2; }
    ;

sensitivity_list:
      name sensitivity_tail                     { $$ = node_append($1, $2); }
    | OTHERS                                    { $$ = node_new_at(KIND_OTHERS_CHOICE, nullptr); }
    | ALL                                       { $$ = node_new_at(KIND_ALL_SUFFIX, nullptr); }
    ;

sensitivity_tail:
      %empty                                    { $$ = nullptr; }
    | sensitivity_tail "," name                 { $$ = node_append($1, $3); }
    ;

assertion_statement:
      opt_label assertion_clause                { free($1); $$ = $2; }
    ;

assertion_clause:
      ASSERT expression opt_report opt_severity ";"
        { check_no_unit_names($2); $$ = node_new_assertion($2, $3, $4); }
    ;

opt_report:
      %empty                                    { $$ = nullptr; }
    | REPORT expression                         { check_no_unit_names($2); $$ = $2; }
    ;

opt_severity:
      %empty                                    { $$ = nullptr; }
    | SEVERITY expression                       { check_no_unit_names($2); $$ = $2; }
    ;

report_statement:
      opt_label REPORT expression opt_severity ";"
        { free($1); check_no_unit_names($3); $$ = node_new_assertion(nullptr, $3, $4); }
    ;

signal_assignment_statement:
      label_colon signal_assignment             { free($1); $$ = $2; }
    | signal_assignment
    ;

signal_assignment:
      target "<=" opt_delay_mechanism waveform ";" { $$ = new_signal_assignment($1, $4); }
    ;

target:
      name
    | aggregate                                 { $$ = aggregate_elements($1, 0); }
    ;

opt_delay_mechanism:
      %empty
    | TRANSPORT
    | INERTIAL
    | REJECT expression INERTIAL                { node_dispose($2); }
    ;

waveform:
      waveform_element waveform_tail
        {
            if ($2) {
                vhdl_error(521, $2);
                node_dispose($2);
            }
            $$ = $1;
        }
    | UNAFFECTED                                { $$ = node_new_at(KIND_UNAFFECTED, nullptr); }
    ;

waveform_tail:
      %empty                                    { $$ = nullptr; }
    | "," waveform_element waveform_tail        { $$ = node_append($2, $3); }
    ;

waveform_element:
      expression opt_after                      { node_dispose($2); check_no_unit_names($1); $$ = $1; }
    ;

opt_after:
      %empty                                    { $$ = nullptr; }
    | AFTER expression                          { $$ = $2; }
    ;

variable_assignment_statement:
      label_colon variable_assignment           { free($1); $$ = $2; }
    | variable_assignment
    ;

variable_assignment:
      target ":=" expression ";"
        { check_no_unit_names($1); check_no_unit_names($3); $$ = new_variable_assignment($1, $3); }
    ;

procedure_call_stmt:
      label_colon procedure_call                { free($1); $$ = $2; }
    | procedure_call
    ;

procedure_call:
      name ";"                                  { $$ = procedure_call_statement($1); }
    ;

if_statement:
      opt_label IF condition THEN sequence_of_statements elsif_parts opt_else_part END IF opt_end_label ";"
        { check_end_name($1, $10, KIND_IF_STATEMENT); $$ = new_if_statement($3, $5, $6, $7); }
    ;

elsif_parts:
      %empty                                    { $$ = nullptr; }
    | ELSIF condition THEN sequence_of_statements elsif_parts
        { $$ = new_if_statement($2, $4, $5, nullptr); }
    ;

opt_else_part:
      %empty                                    { $$ = nullptr; }
    | ELSE sequence_of_statements               { $$ = $2; }
    ;

case_statement:
      opt_label CASE expression IS case_alternative case_alternatives END CASE opt_end_label ";"
        {
            check_no_unit_names($3);
            check_end_name($1, $9, KIND_CASE_STATEMENT);
            $$ = new_case_statement($3, node_append($5, $6), nullptr);
        }
    ;

case_alternatives:
      %empty                                    { $$ = nullptr; }
    | case_alternatives case_alternative        { $$ = node_append($1, $2); }
    ;

case_alternative:
      WHEN choices "=>" sequence_of_statements  { $$ = new_case_alternative($2, $4); }
    ;

loop_statement:
      label_colon { node_dispose(new_label($1, nullptr, KIND_FOR_LOOP)); } loop_body
        { free($1); $$ = $3; }
    | { node_dispose(new_label(nullptr, nullptr, KIND_FOR_LOOP)); } loop_body
        { $$ = $2; }
    ;

loop_body:
      opt_iteration_scheme LOOP sequence_of_statements END LOOP opt_end_label ";"
        { $$ = new_loop_statement($1, $3, 1, $6); }
    ;

opt_iteration_scheme:
      %empty                                    { open_label_region(); $$ = nullptr; }
    | iteration_scheme
    ;

iteration_scheme:
      WHILE condition                           { open_label_region(); $$ = $2; }
    | FOR loop_parameter_specification          { $$ = $2; }
    ;

opt_end_label:
      %empty                                    { $$ = nullptr; }
    | label
    ;

loop_parameter_specification:
      identifier IN discrete_range              { $$ = declare_loop_parameter($1, KIND_LOOP_PARAMETER, $3); }
    ;

next_statement:
      opt_label NEXT opt_end_label opt_when_condition ";"
        { free($1); $$ = new_next_statement($3, $4); }
    ;

opt_when_condition:
      %empty                                    { $$ = nullptr; }
    | WHEN condition                            { $$ = $2; }
    ;

exit_statement:
      opt_label EXIT opt_end_label opt_when_condition ";"
        { free($1); $$ = new_exit_statement($3, $4, 1); }
    ;

return_statement:
      opt_label RETURN opt_return_expression ";"
        { free($1); check_no_unit_names($3); $$ = new_return_statement($3); }
    ;

opt_return_expression:
      %empty                                    { $$ = nullptr; }
    | expression
    ;

null_statement:
      opt_label NULL_ ";"                       { free($1); $$ = nullptr; }
    ;

/* ---- Concurrent statements, labels and use clauses ---- */

concurrent_statement_part:
      concurrent_statements
    ;

concurrent_statements:
      %empty                                    { $$ = nullptr; }
    | concurrent_statement concurrent_statements { $$ = node_append($1, $2); }
    ;

concurrent_statement:
      block_statement
    | process_statement
    | concurrent_assertion
    | concurrent_signal_assignment
    | component_instantiation
    | generate_statement
    | concurrent_procedure_call
    ;

block_statement:
      label_colon BLOCK opt_guard { begin_block_statement($1, $3); }
      opt_is opt_block_generics opt_block_ports block_declarative_part BEGIN_ concurrent_statement_part
      END BLOCK opt_end_label ";"
        { $$ = new_block_statement($1, $3, $6, $7, $8, $10, $13); }
    ;

opt_guard:
      %empty                                    { $$ = nullptr; }
    | guard_expression
    ;

guard_expression:
      "(" expression ")"                        { check_no_unit_names($2); $$ = $2; }
    ;

opt_block_generics:
      %empty                                    { $$ = nullptr; }
    | generic_clause opt_block_generic_map      { $$ = node_new_binary($1, KIND_AND, $2); }
    ;

opt_block_generic_map:
      %empty                                    { $$ = nullptr; }
    | generic_map_aspect ";"
    ;

opt_block_ports:
      %empty                                    { $$ = nullptr; }
    | port_clause opt_block_port_map            { $$ = node_new_binary($1, KIND_AND, $2); }
    ;

opt_block_port_map:
      %empty                                    { $$ = nullptr; }
    | port_map_aspect ";"
    ;

block_declarative_part:
      block_declarative_items
    ;

process_statement:
      label_colon { set_process_label($1); } process_body
        { label_concurrent_statement($3, $1); free($1); $$ = $3; }
    | process_body                              { label_concurrent_statement($1, nullptr); $$ = $1; }
    ;

process_body:
      POSPONED PROCESS opt_process_sensitivity opt_is { begin_process(); } process_declarative_part
      BEGIN_ sequence_of_statements END POSPONED PROCESS opt_end_label ";"
        {
            check_unfinished_declarations(current_scope());
            scope_pop();
            $$ = node_new_process($3, $6, $8, 1, $12);
            free($12);
        }
    | PROCESS opt_process_sensitivity opt_is { begin_process(); } process_declarative_part
      BEGIN_ sequence_of_statements END PROCESS opt_end_label ";"
        {
            check_unfinished_declarations(current_scope());
            scope_pop();
            $$ = node_new_process($2, $5, $7, 1, $10);
            free($10);
        }
    ;

opt_process_sensitivity:
      %empty                                    { $$ = nullptr; }
    | process_sensitivity
    ;

process_sensitivity:
      "(" sensitivity_list ")"                  { $$ = $2; }
    ;

process_declarative_part:
      process_declarative_items
    ;

process_declarative_items:
      %empty                                    { $$ = nullptr; }
    | process_declarative_items process_declarative_item { $$ = node_append($1, $2); }
    ;

process_declarative_item:
      constant_declaration
    | variable_declaration
    | type_declaration
    | subtype_decl
    | attribute_declaration
    | attribute_spec
    | subprogram_declaration
    | subprogram_body
    | file_declaration
    | alias_declaration
    | use_clause_decl
    | group_template_declaration
    | group_declaration
    ;

concurrent_procedure_call:
      label_colon concurrent_procedure_call_body { $$ = new_labelled_statement($1, $2); free($1); }
    | concurrent_procedure_call_body            { $$ = new_labelled_statement(nullptr, $1); }
    ;

concurrent_procedure_call_body:
      POSPONED procedure_call                   { $$ = $2; }
    | procedure_call
    ;

concurrent_assertion:
      label_colon concurrent_assertion_body     { free($1); $$ = $2; }
    | concurrent_assertion_body
    ;

concurrent_assertion_body:
      POSPONED assertion_clause                 { if ($2) set_assert_concurrent($2, 1); $$ = $2; }
    | assertion_clause                          { if ($1) set_assert_concurrent($1, 1); $$ = $1; }
    ;

concurrent_signal_assignment:
      label_colon conditional_signal_assignment { $$ = relabel_statement($1, $2); free($1); }
    | conditional_signal_assignment
    | label_colon selected_signal_assignment    { $$ = relabel_statement($1, $2); free($1); }
    | selected_signal_assignment
    ;

conditional_signal_assignment:
      POSPONED target "<=" assignment_options conditional_waveforms waveform opt_when_condition ";"
        { $$ = concurrent_conditional_assignment($2, $4, $5, $6, $7); }
    | target "<=" assignment_options conditional_waveforms waveform opt_when_condition ";"
        { $$ = concurrent_conditional_assignment($1, $3, $4, $5, $6); }
    ;

conditional_waveforms:
      %empty                                    { $$ = nullptr; }
    | conditional_waveforms waveform WHEN expression ELSE
        { $$ = node_append($1, node_new_binary($2, KIND_AND, $4)); }
    ;

selected_signal_assignment:
      POSPONED WITH expression SELECT target "<=" assignment_options waveform WHEN choices selected_waveforms ";"
        { $$ = concurrent_selected_assignment($3, $5, $7, $8, $10, $11); }
    | WITH expression SELECT target "<=" assignment_options waveform WHEN choices selected_waveforms ";"
        { $$ = concurrent_selected_assignment($2, $4, $6, $7, $9, $10); }
    ;

selected_waveforms:
      %empty                                    { $$ = nullptr; }
    | selected_waveforms "," waveform WHEN choices
        { $$ = node_append($1, node_new_binary($3, KIND_AND, $5)); }
    ;

assignment_options:
      opt_guarded opt_delay_mechanism           { $$ = $1; }
    ;

opt_guarded:
      %empty                                    { $$ = 0; }
    | GUARDED                                   { $$ = TOK_GUARDED; }
    ;

component_instantiation:
      label_colon instantiated_unit opt_generic_map opt_port_map ";"
        { $$ = new_instance($1, $2, $3, $4); free($1); }
    ;

instantiated_unit:
      name                                      { $$ = $1; }
    | COMPONENT name                            { $$ = $2; }
    | CONFIGURATION name                        { $$ = entity_aspect($2, nullptr, KIND_CONFIGURATION); }
    | ENTITY name opt_architecture_name         { $$ = entity_aspect($2, $3, KIND_ENTITY); free($3); }
    ;

opt_port_map:
      %empty                                    { $$ = nullptr; }
    | port_map_aspect
    ;

port_map_aspect:
      PORT MAP "(" association_list ")"         { $$ = $4; }
    ;

opt_generic_map:
      %empty                                    { $$ = nullptr; }
    | generic_map_aspect
    ;

generic_map_aspect:
      GENERIC MAP "(" association_list ")"      { $$ = $4; }
    ;

generate_statement:
      generate_label generation_scheme GENERATE opt_generate_declarations concurrent_statement_part
      END GENERATE opt_end_label ";"
        { $$ = end_generate_statement($2, $4, $5, $1, $8); }
    ;

opt_generate_declarations:
      %empty                                    { $$ = nullptr; }
    | block_declarative_part BEGIN_             { $$ = $1; }
    ;

generate_label:
      label_colon                               { $$ = new_label($1, nullptr, KIND_FOR_LOOP); free($1); }
    ;

generation_scheme:
      FOR generate_parameter_specification      { $$ = new_loop_statement($2, nullptr, 0, nullptr); }
    | IF condition                              { scope_push(); $$ = new_if_statement($2, nullptr, nullptr, nullptr); }
    ;

generate_parameter_specification:
      identifier IN discrete_range              { $$ = declare_loop_parameter($1, KIND_GENERATE_PARAMETER, $3); }
    ;

condition:
      expression                                { check_no_unit_names($1); $$ = $1; }
    ;

label_colon:
      label ":"                                 { $$ = $1; }
    ;

label:
      identifier
    ;

use_clause_decl:
      USE selected_name_ref selected_name_tail ";" { $$ = use_clauses(node_append($2, $3)); }
    ;

selected_name_tail:
      %empty                                    { $$ = nullptr; }
    | selected_name_tail "," selected_name_ref  { $$ = node_append($1, $3); }
    ;

%%

int vhdl_parse()
{
    parse_error_t error;
    int result = yyparse(&error);
    if (error.seen)
        report_parse_error(error.text.c_str());
    return result;
}
